#include "journal/Saldos.h"

#include <utility>

#include "data/BaseDades.h"
#include "data/Sentencia.h"

PlaComptes::PlaComptes(QSqlDatabase db, int32_t empresa, int16_t any, int decimals, bool diferit)
    : db_(std::move(db)), empresa_(empresa), any_(any), decimals_(decimals), diferit_(diferit) {}

PlaComptes::~PlaComptes() = default;

QString PlaComptes::columna(bool deure, int mes, bool oficial) {
  const QString prefix = oficial ? (deure ? QStringLiteral("SD") : QStringLiteral("SH"))
                                 : (deure ? QStringLiteral("ND") : QStringLiteral("NH"));
  return prefix +
         (mes == 0 ? QStringLiteral("OB") : QStringLiteral("%1").arg(mes, 2, 10, QChar('0')));
}

data::Sentencia& PlaComptes::actualitzacio(int mes, bool oficial) {
  const int clau = mes * 2 + (oficial ? 1 : 0);
  auto it = updates_.find(clau);
  if (it == updates_.end()) {
    // Column names come from the fixed list above, never from input.
    const QString d = columna(true, mes, oficial), h = columna(false, mes, oficial);
    auto q = std::make_shared<data::Sentencia>(
        db_, QStringLiteral("UPDATE \"Pla\" SET \"%1\" = ROUND(\"%1\" + ?, %3), "
                            "\"%2\" = ROUND(\"%2\" + ?, %3) "
                            "WHERE \"Empresa\" = ? AND \"AnyTreball\" = ? AND \"Codi\" = ?")
                 .arg(d, h)
                 .arg(decimals_));
    it = updates_.insert(clau, q);
  }
  return **it;
}

data::Sentencia& PlaComptes::insercio() {
  if (!insert_) {
    QStringList cols{QStringLiteral("\"Empresa\""), QStringLiteral("\"AnyTreball\""),
                     QStringLiteral("\"Codi\""), QStringLiteral("\"Titol\"")};
    QStringList vals{QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?"),
                     QStringLiteral("?")};
    for (bool oficial : {true, false})
      for (int m = 0; m <= 12; ++m)
        for (bool deure : {true, false}) {
          cols << QLatin1Char('"') + columna(deure, m, oficial) + QLatin1Char('"');
          vals << QStringLiteral("0");
        }
    insert_ = std::make_unique<data::Sentencia>(
        db_, QStringLiteral("INSERT INTO \"Pla\" (%1) VALUES (%2)")
                 .arg(cols.join(u','), vals.join(u',')));
  }
  return *insert_;
}

// Adds the amounts to the columns of one code's row, creating the row when
// the chart lacks it.
bool PlaComptes::sumar(const QString& codi, const QVariantList& valors, data::Sentencia& upd,
                       QString* error) {
  if (!upd.executar(valors, error)) return false;
  if (upd.filesCanviades() > 0) return true;
  if (!insercio().executar({empresa_, any_, codi, QStringLiteral("**Inexistent**")}, error))
    return false;
  if (!upd.executar(valors, error)) return false;
  if (upd.filesCanviades() != 1) {
    if (error) *error = QStringLiteral("No s'ha pogut crear el compte %1").arg(codi);
    return false;
  }
  return true;
}

bool PlaComptes::escriure(QString* error) {
  QVariantList valors;
  for (const QString& codi : std::as_const(ordre_)) {
    const auto it = pendents_.constFind(codi);
    // The columns touched, one bit each in stored order.
    quint64 columnes = 0;
    valors.clear();
    for (int p = 0; p < kColumnes; ++p) {
      const double import = it.value()[static_cast<size_t>(p)];
      if (import == 0.0) continue;
      columnes |= quint64(1) << p;
      valors << import;
    }
    // Amounts that cancel out still leave the row in the chart.
    if (columnes == 0) valors << 0.0;
    valors << empresa_ << any_ << it.key();
    // One statement per set of columns touched: most rows of a batch share it.
    auto upd = lots_.value(columnes);
    if (!upd) {
      QStringList sets;
      for (bool oficial : {true, false})
        for (int m = 0; m <= 12; ++m)
          for (bool deure : {true, false})
            if (columnes & (quint64(1) << posicio(deure, m, oficial)))
              sets << QStringLiteral("\"%1\" = ROUND(\"%1\" + ?, %2)")
                          .arg(columna(deure, m, oficial))
                          .arg(decimals_);
      if (sets.isEmpty()) sets << QStringLiteral("\"SDOB\" = \"SDOB\" + ?");
      upd = std::make_shared<data::Sentencia>(
          db_, QStringLiteral("UPDATE \"Pla\" SET %1 WHERE \"Empresa\" = ? AND "
                              "\"AnyTreball\" = ? AND \"Codi\" = ?")
                   .arg(sets.join(QStringLiteral(", "))));
      lots_.insert(columnes, upd);
    }
    if (!sumar(it.key(), valors, *upd, error)) return false;
  }
  pendents_.clear();
  ordre_.clear();
  return true;
}

bool ActualitzarSaldosPla(PlaComptes& pla, const QString& codi, int mes, double deure, double haver,
                          bool afegir, bool oficial, QString* error) {
  if (mes < 0 || mes > 12) {
    if (error) *error = QStringLiteral("Mes fora de l'exercici: %1").arg(mes);
    return false;
  }
  const double d = afegir ? deure : -deure;
  const double h = afegir ? haver : -haver;
  const QString compte = codi.left(3);
  for (int i = 0; i < (codi.size() > 3 ? 2 : 1); ++i) {
    const QString& objectiu = i == 0 ? compte : codi;
    if (pla.diferit_) {
      auto it = pla.pendents_.find(objectiu);
      if (it == pla.pendents_.end()) {
        it = pla.pendents_.insert(objectiu, {});
        pla.ordre_ << objectiu;
      }
      (*it)[static_cast<size_t>(PlaComptes::posicio(true, mes, oficial))] += d;
      (*it)[static_cast<size_t>(PlaComptes::posicio(false, mes, oficial))] += h;
      continue;
    }
    if (!pla.sumar(objectiu, {d, h, pla.empresa_, pla.any_, objectiu},
                   pla.actualitzacio(mes, oficial), error))
      return false;
  }
  return true;
}
