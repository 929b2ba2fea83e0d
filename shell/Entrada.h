#pragma once
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <functional>

// Input conventions shared by every window.

// On every editable child of `finestra` (line edits, spin boxes, combos):
// entering selects the whole text, Enter moves to the next field as Tab does.
void InstallarConvencions(QWidget* finestra);

// A free-text box: an apostrophe typed becomes "´" (character 180).
void TextLliure(QLineEdit* caixa);

// A numeric box: only digits and the listed signs (of ",.-") are accepted.
void NomesNumeric(QLineEdit* caixa, const QString& signes = QString());

// A "dd/mm/yy" date box masked "##/##/##", validated when left: an invalid
// date shows its message and keeps the focus. Entering it selects its text,
// so that a date typed replaces the one shown. Two-digit years are read in
// the working year's century; a four-digit year typed into the box keeps its
// last two digits (a digit typed past the end of a full box moves the year on
// by one digit). An empty box is no date but raises no message.
class CaixaData : public QLineEdit {
  Q_OBJECT
 public:
  explicit CaixaData(QWidget* pare = nullptr);
  QDate data() const;
  void setData(const QDate& d);  // an invalid date empties the box
  bool esValida() const;
  bool esBuida() const;

  // The information box shown when the box is left with no date, titled
  // "Tessimor"; "Data incorrecte." unless set. Empty: no box, only the signal.
  void setMissatgeInvalida(const QString& text);
  QString missatgeInvalida() const { return missatge_; }

 signals:
  void dataValidada(const QDate& d);
  void dataInvalida();

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QString missatge_;
  bool validant_ = false;
};

// Reads "dd/mm/yy" (or "dd/mm/yyyy"), and the same digits typed without the
// slashes ("ddmmyy", "ddmmyyyy"); invalid QDate when it is no date.
QDate llegirData(const QString& text);
QString textData(const QDate& d);  // "dd/mm/yy"

// F12 in `finestra` (and its children) runs `accio`.
void TeclaF12(QWidget* finestra, std::function<void()> accio);

// The search picture `picBuscarS` beside a code box: a small clickable image.
class PicBuscar : public QLabel {
  Q_OBJECT
 public:
  explicit PicBuscar(QWidget* pare = nullptr);

 signals:
  void clicat();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
};
