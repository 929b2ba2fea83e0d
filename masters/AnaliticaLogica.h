#pragma once
#include <QDate>
#include <QString>
#include <array>
#include <optional>

#include "masters/Context.h"

namespace masters {

// Departments, projects and cost centres of the working company.

// A department, or a project, added over a stored code (the window's words
// for both).
inline const QString kDepartamentJaExisteix = QStringLiteral("Aquest departament ja existeix");

struct Departament {
  QString codi;
  QString nom;
};

class DepartamentsLogica {
 public:
  explicit DepartamentsLogica(Context ctx) : ctx_(std::move(ctx)) {}

  std::optional<Departament> carregar(const QString& codi, QString* error = nullptr) const;
  bool existeix(const QString& codi) const { return carregar(codi).has_value(); }

  // Refusals of "Acceptar": an empty name, then a code that is not 3 characters.
  static Avis comprovar(const QString& codi, const QString& nom);

  // Rewrites the company's row of the code, or adds it; code and name in upper case.
  bool desar(const QString& codi, const QString& nom, QString* error = nullptr) const;
  // Adds the row, never over one of the same code (refused with kDepartamentJaExisteix).
  bool afegir(const QString& codi, const QString& nom, QString* error = nullptr) const;

 private:
  bool escriure(bool afegir, const QString& codi, const QString& nom, QString* error) const;

  Context ctx_;
};

struct Projecte {
  QString departament;  // first three characters of the stored code
  QString projecte;     // from the fifth character on
  QString descripcio;
  double despeses = 0;
  double ingressos = 0;
  double pressupost = 0;
  QString tipus;
};

// The budget boxes once an amount box is left: a text that is no number
// becomes 0, the balance is income minus expenses, all three shown "##,#0.##".
struct SaldoProjecte {
  QString despeses, ingressos, saldo;
};
SaldoProjecte calcularSaldoProjecte(const QString& despeses, const QString& ingressos);

class ProjectesLogica {
 public:
  explicit ProjectesLogica(Context ctx) : ctx_(std::move(ctx)) {}

  // The stored code: department and project trimmed, in upper case, joined by "-".
  static QString codi(const QString& departament, const QString& projecte);

  std::optional<Projecte> carregar(const QString& codi, QString* error = nullptr) const;
  bool existeix(const QString& departament, const QString& projecte) const;
  bool departamentExisteix(const QString& departament) const;

  // Refusals of "Acceptar": an empty description, then an empty project code.
  static Avis comprovar(const QString& projecte, const QString& descripcio);

  // Rewrites or adds the row; the budget amounts are the texts the boxes show.
  bool desar(const QString& departament, const QString& projecte, const QString& descripcio,
             const QString& despeses, const QString& ingressos, const QString& saldo,
             QString* error = nullptr) const;
  // Adds the row, never over one of the same code (refused with kDepartamentJaExisteix).
  bool afegir(const QString& departament, const QString& projecte, const QString& descripcio,
              const QString& despeses, const QString& ingressos, const QString& saldo,
              QString* error = nullptr) const;

  // The lookup of departments offered beside the department box.
  QString sqlDepartaments() const;

 private:
  bool escriure(bool afegir, const QString& departament, const QString& projecte,
                const QString& descripcio, const QString& despeses, const QString& ingressos,
                const QString& saldo, QString* error) const;

  Context ctx_;
};

inline const QString kCentreJaExisteix = QStringLiteral("Aquest centre de cost ja existeix");

struct CentreCost {
  QString codi;
  QString nom;
  QDate dataAlta;
  QDate dataBaixa;  // invalid: no end
  QString estat;
};

class CentresCostLogica {
 public:
  explicit CentresCostLogica(Context ctx) : ctx_(std::move(ctx)) {}

  std::optional<CentreCost> carregar(const QString& codi, QString* error = nullptr) const;
  bool existeix(const QString& codi) const { return carregar(codi.trimmed()).has_value(); }

  // The result of each month of the working year (index 0 = January): the
  // distributions of the centre, credits added and debits subtracted, of
  // both series.
  std::array<double, 12> resultatsMensuals(const QString& codi, QString* error = nullptr) const;
  QString formatMes(double valor) const;

  // Refusals of "Acceptar" in their order: name, code, first date, last date
  // (an end date typed but not a date is refused; only an empty one means no end).
  static Avis comprovar(const QString& codi, const QString& nom, const QString& dataAlta,
                        const QString& dataBaixa);

  // Rewrites the company's row of the trimmed code, or adds it.
  bool desar(const QString& codi, const QString& nom, const QString& dataAlta,
             const QString& dataBaixa, const QString& estat, QString* error = nullptr) const;
  // Adds the row, never over one of the same code (refused with kCentreJaExisteix).
  bool afegir(const QString& codi, const QString& nom, const QString& dataAlta,
              const QString& dataBaixa, const QString& estat, QString* error = nullptr) const;

 private:
  bool escriure(bool afegir, const QString& codi, const QString& nom, const QString& dataAlta,
                const QString& dataBaixa, const QString& estat, QString* error) const;

  Context ctx_;
};

}  // namespace masters
