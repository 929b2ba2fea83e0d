#pragma once
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

// The VAT summary by rate of the invoice headers that the listing criteria
// select, one slot per rate in the order each rate is first met, as many as
// the period holds.

namespace invoices {

// The criteria of the invoice listings window, as typed.
struct CriterisFactures {
  int empresa = 0;
  QDate inici;
  QDate fi;
  QString facturaI = QStringLiteral("0");
  QString facturaF = QStringLiteral("999999999");
  QString clientI;
  QString clientF;
  QString saldo;
  bool oficial = true;
  bool especial = false;
  bool liquidades = true;  // ckFacturesPC(0): settled invoices
  bool pendents = true;    // ckFacturesPC(1): pending invoices
};

struct SlotIVA {
  int percentIVA = 0;
  double percentReeq = 0;  // of the last line added to the slot
  double base = 0.0;
  double quotaIVA = 0.0;
  double quotaReeq = 0.0;
};

struct ResumIVA {
  QList<SlotIVA> taxes;
  int nombre() const { return static_cast<int>(taxes.size()); }
};

// A customer invoice line as its invoice posted it: the base net of the
// header's discounts and the quotas of that base, all in working decimals.
struct QuotesLinia {
  double base = 0.0;
  double quotaIVA = 0.0;
  double quotaReeq = 0.0;
};
QuotesLinia quotesLinia(double base, double percentDescompte, int percentIVA, double percentReeq,
                        int decimals);

// Customer invoices: each line's quotas from its net base as its invoice
// posted them (VAT and surcharge rounded together to the working decimals,
// the VAT rounded, the surcharge what is left), added up by rate.
ResumIVA CalcularResumIVAClients(const CriterisFactures& criteris, int decimals,
                                 QString* error = nullptr);
// Supplier invoices: the stored quotas added up.
ResumIVA CalcularResumIVAProv(const CriterisFactures& criteris, QString* error = nullptr);

// The VAT formula fields of the VAT book by index (15 for Base0, 16 on for
// the slots that carry VAT), every slot of the summary.
QMap<int, QString> formulesResumIVA(const ResumIVA& resum, const QString& moneda);

// The whole number a typed bound begins with (0 when none), as the range
// criteria read it: "4300000" is 4300000, "12abc" is 12.
double numeroInicial(const QString& text);

// "##,##.##": grouped, at most two decimals.
QString textImportIVA(double valor);

}  // namespace invoices
