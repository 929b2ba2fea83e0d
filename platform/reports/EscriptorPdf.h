#pragma once
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <memory>
#include <string>

namespace informes {

struct Pagina;

// Writes report pages straight into a PDF file as they come, each on a sheet
// of its own size, in the report font (embedded), keeping nothing of a page
// once it is written.
class EscriptorPdf {
 public:
  explicit EscriptorPdf(const QString& cami, const QString& titol = {});
  ~EscriptorPdf();
  EscriptorPdf(const EscriptorPdf&) = delete;
  EscriptorPdf& operator=(const EscriptorPdf&) = delete;

  bool afegir(const Pagina& pagina);
  // Writes the fonts, the page tree and the cross-reference table; false when
  // some write failed.
  bool acabar();

 private:
  struct Lletra;
  int nouObjecte();
  void comencarObjecte(int num);
  void escriure(const QByteArray& b);
  void escriureStream(int num, const QByteArray& dades, const QByteArray& dict = {},
                      bool comprimir = true);
  void escriureLletra(Lletra& l, int num);

  QFile fitxer_;
  QString titol_;
  bool ok_ = false;
  bool acabat_ = false;
  qint64 posicio_ = 0;
  QList<qint64> desplacaments_;  // by object number, from 1
  QList<int> pagines_;
  std::unique_ptr<Lletra> lletres_[4];  // regular, bold, italic, bold italic
  std::string contingut_;               // of the page being written
};

}  // namespace informes
