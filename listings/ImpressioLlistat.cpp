#include "listings/ImpressioLlistat.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <cstdio>
#include <memory>

#include "platform/reports/EscriptorPdf.h"
#include "platform/reports/Informe.h"
#include "shell/Configuracio.h"

namespace listings {

namespace {

QString& carpeta() {
  static QString c;
  return c;
}

// Draws the pages of the range on a printer through the report engine, the
// printer made when the first of them is ready.
class DestinacioImpressora : public Destinacio {
 public:
  DestinacioImpressora(QPrinterInfo info, QString titol, int inici, int fi)
      : info_(std::move(info)), titol_(std::move(titol)), inici_(inici), fi_(fi) {}

  bool dibuixa(int n) const override { return n >= inici_ && n <= fi_; }
  bool acabarPagina(PaginaLlistat&& p, int) override {
    if (!fulls_) {
      printer_ = std::make_unique<QPrinter>(info_, QPrinter::HighResolution);
      printer_->setFullPage(true);
      printer_->setDocName(titol_);
      fulls_ = std::make_unique<informes::Fulls>(*printer_);
    }
    return fulls_->dibuixar(paginaInforme(p));
  }
  // Ends the document, or cancels it after a failure.
  bool acabar(bool ok) {
    if (!fulls_) return ok;
    if (!ok) printer_->abort();
    return fulls_->acabar() && ok;
  }

 private:
  QPrinterInfo info_;
  QString titol_;
  int inici_, fi_;
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<informes::Fulls> fulls_;
};

// Pages of the range written to the PDF file as they come, through the
// report engine's writer; no file when no page is drawn.
class DestinacioPdf : public Destinacio {
 public:
  DestinacioPdf(QString cami, QString titol, int inici, int fi)
      : cami_(std::move(cami)), titol_(std::move(titol)), inici_(inici), fi_(fi) {}
  bool dibuixa(int n) const override { return n >= inici_ && n <= fi_; }
  bool acabarPagina(PaginaLlistat&& p, int) override {
    if (!pdf_) pdf_ = std::make_unique<informes::EscriptorPdf>(cami_, titol_);
    return pdf_->afegir(paginaInforme(p));
  }
  bool acabar(bool ok) { return pdf_ ? pdf_->acabar() && ok : ok; }
  bool obert() const { return pdf_ != nullptr; }

 private:
  QString cami_, titol_;
  int inici_, fi_;
  std::unique_ptr<informes::EscriptorPdf> pdf_;
};

class NomesMesura : public Destinacio {
 public:
  bool dibuixa(int) const override { return false; }
  bool acabarPagina(PaginaLlistat&&, int) override { return true; }
};

}  // namespace

void setCarpetaPdfLlistat(const QString& c) { carpeta() = c; }

QString camiPdfLlistat() {
  return QDir(carpeta().isEmpty() ? carpetaDades() : carpeta())
      .filePath(QStringLiteral("llistat.pdf"));
}

Impressio llistatPdf(QSqlQuery& rs, const QVector<ColumnaLlistat>& columnes,
                     const OpcionsLlistat& opcions, int inici, int fi, const QString& cami) {
  Impressio r;
  // The pages go to a file of a unique name beside the target, readable by
  // its owner alone, which then takes the target's place whole.
  QTemporaryFile temporal(QFileInfo(cami).absoluteFilePath() + QStringLiteral(".XXXXXX"));
  if (!temporal.open()) {
    r.error = QStringLiteral("No s'ha pogut escriure el fitxer ") + cami;
    return r;
  }
  const QString parcial = temporal.fileName();
  temporal.close();
  DestinacioPdf desti(parcial, opcions.titol, inici, fi);
  r.dibuix = dibuixarLlistat(rs, columnes, opcions, desti);
  r.dibuix.ok = desti.acabar(r.dibuix.ok);
  if (r.dibuix.ok && desti.obert()) {
    temporal.setAutoRemove(false);
    if (std::rename(QFile::encodeName(parcial).constData(), QFile::encodeName(cami).constData()) ==
        0) {
      r.cami = cami;
    } else {
      QFile::remove(parcial);
      r.dibuix.ok = false;
    }
  }
  if (!r.dibuix.ok) r.error = QStringLiteral("No s'ha pogut escriure el fitxer ") + cami;
  return r;
}

Impressio imprimirLlistat(QSqlQuery& rs, const QVector<ColumnaLlistat>& columnes,
                          const OpcionsLlistat& opcions, int inici, int fi) {
  const informes::Sortida sortida = informes::sortida();
  if (sortida == informes::Sortida::Cap) {
    NomesMesura desti;
    return {dibuixarLlistat(rs, columnes, opcions, desti), {}, {}};
  }
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (sortida == informes::Sortida::Pdf || info.isNull())
    return llistatPdf(rs, columnes, opcions, inici, fi, camiPdfLlistat());

  Impressio r;
  DestinacioImpressora desti(info, opcions.titol, inici, fi);
  r.dibuix = dibuixarLlistat(rs, columnes, opcions, desti);
  r.dibuix.ok = desti.acabar(r.dibuix.ok);
  if (!r.dibuix.ok) r.error = QStringLiteral("No s'ha pogut imprimir el llistat.");
  return r;
}

}  // namespace listings
