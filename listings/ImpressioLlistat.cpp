#include "listings/ImpressioLlistat.h"

#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <memory>

#include "listings/PdfLlistat.h"
#include "platform/reports/Informe.h"

namespace listings {

namespace {

QString& carpeta() {
  static QString c;
  return c;
}

// Paints the pages of the range on a paged device opened once the
// orientation is known.
class DestinacioDispositiu : public Destinacio {
 public:
  using Obrir = std::function<QPagedPaintDevice*(bool apaisada)>;
  DestinacioDispositiu(Obrir obrir, int inici, int fi)
      : obrir_(std::move(obrir)), inici_(inici), fi_(fi) {}

  void orientacio(bool apaisada) override { apaisada_ = apaisada; }
  bool dibuixa(int n) const override { return n >= inici_ && n <= fi_; }
  bool acabarPagina(PaginaLlistat&& p, int) override {
    if (!painter_.isActive()) {
      if (comencat_) return false;
      comencat_ = true;
      dispositiu_ = obrir_(apaisada_);
      if (!dispositiu_ || !painter_.begin(dispositiu_)) return false;
      pintor_ = std::make_unique<Pintor>(dispositiu_->logicalDpiX() / 1440.0);
    } else if (!dispositiu_->newPage()) {
      return false;
    }
    pintor_->pintar(painter_, p);
    return true;
  }
  // Ends the document; false when it could not be written.
  bool acabar(bool ok) {
    if (!painter_.isActive()) return ok;
    return painter_.end() && ok;
  }

 private:
  Obrir obrir_;
  int inici_, fi_;
  bool apaisada_ = false;
  bool comencat_ = false;
  QPagedPaintDevice* dispositiu_ = nullptr;
  QPainter painter_;
  std::unique_ptr<Pintor> pintor_;
};

QPageLayout pagina(bool apaisada) {
  return QPageLayout(QPageSize(QPageSize::A4),
                     apaisada ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0));
}

// Pages of the range written to the PDF file as they come.
class DestinacioPdf : public Destinacio {
 public:
  DestinacioPdf(QString cami, QString titol, int inici, int fi)
      : cami_(std::move(cami)), titol_(std::move(titol)), inici_(inici), fi_(fi) {}
  bool dibuixa(int n) const override { return n >= inici_ && n <= fi_; }
  bool acabarPagina(PaginaLlistat&& p, int) override {
    if (!obert_) {
      obert_ = true;
      if (!pdf_.obrir(cami_, titol_)) return false;
    }
    return pdf_.afegirPagina(p);
  }
  bool acabar(bool ok) { return obert_ ? pdf_.tancar() && ok : ok; }
  bool obert() const { return obert_; }

 private:
  QString cami_, titol_;
  int inici_, fi_;
  bool obert_ = false;
  PdfLlistat pdf_;
};

class NomesMesura : public Destinacio {
 public:
  bool dibuixa(int) const override { return false; }
  bool acabarPagina(PaginaLlistat&&, int) override { return true; }
};

}  // namespace

void setCarpetaPdfLlistat(const QString& c) { carpeta() = c; }

QString camiPdfLlistat() {
  return QDir(carpeta().isEmpty() ? QDir::tempPath() : carpeta())
      .filePath(QStringLiteral("llistat.pdf"));
}

Impressio llistatPdf(QSqlQuery& rs, const QVector<ColumnaLlistat>& columnes,
                     const OpcionsLlistat& opcions, int inici, int fi, const QString& cami) {
  Impressio r;
  if (PdfLlistat::fontsDisponibles()) {
    DestinacioPdf desti(cami, opcions.titol, inici, fi);
    r.dibuix = dibuixarLlistat(rs, columnes, opcions, desti);
    r.dibuix.ok = desti.acabar(r.dibuix.ok);
    if (desti.obert()) r.cami = cami;
    if (!r.dibuix.ok) r.error = QStringLiteral("No s'ha pogut escriure el fitxer ") + cami;
    return r;
  }
  std::unique_ptr<QPdfWriter> pdf;
  DestinacioDispositiu desti(
      [&](bool apaisada) -> QPagedPaintDevice* {
        pdf = std::make_unique<QPdfWriter>(cami);
        pdf->setResolution(300);
        pdf->setPageLayout(pagina(apaisada));
        pdf->setTitle(opcions.titol);
        return pdf.get();
      },
      inici, fi);
  r.dibuix = dibuixarLlistat(rs, columnes, opcions, desti);
  r.dibuix.ok = desti.acabar(r.dibuix.ok);
  if (pdf) r.cami = cami;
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
  std::unique_ptr<QPrinter> printer;
  DestinacioDispositiu desti(
      [&](bool apaisada) -> QPagedPaintDevice* {
        printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        printer->setFullPage(true);
        printer->setPageLayout(pagina(apaisada));
        printer->setDocName(opcions.titol);
        return printer.get();
      },
      inici, fi);
  r.dibuix = dibuixarLlistat(rs, columnes, opcions, desti);
  if (!r.dibuix.ok && printer) printer->abort();
  r.dibuix.ok = desti.acabar(r.dibuix.ok);
  if (!r.dibuix.ok) r.error = QStringLiteral("No s'ha pogut imprimir el llistat.");
  return r;
}

}  // namespace listings
