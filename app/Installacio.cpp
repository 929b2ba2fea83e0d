#include "app/Installacio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "data/BaseDades.h"
#include "data/Esquema.h"
#include "data/Plantilles.h"
#include "shell/Configuracio.h"
#include "shell/Estat.h"

namespace {

const QString kConnexio = QStringLiteral("installacio");
constexpr QFileDevice::Permissions kNomesPropietari =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner;

using Preparacio = bool (*)(QSqlDatabase, QString*);

bool prepararBD(const QString& cami, Preparacio preparar, QString* error) {
  if (QFileInfo::exists(cami)) return true;
  // Built under a temporary name and renamed at the end, so that an
  // interrupted set-up never leaves a half-made database that looks complete.
  const QString temporal = cami + QStringLiteral(".nou");
  QFile::remove(temporal);
  bool ok = data::crear(kConnexio, temporal, error);
  if (ok) ok = preparar(data::bd(kConnexio), error);
  data::tancar(kConnexio);
  QFile::remove(temporal + QStringLiteral("-wal"));
  QFile::remove(temporal + QStringLiteral("-shm"));
  if (ok && !QFile::rename(temporal, cami)) {
    if (error) *error = QStringLiteral("No s'ha pogut crear %1").arg(cami);
    ok = false;
  }
  if (!ok) QFile::remove(temporal);
  return ok;
}

bool prepararComptabilitat(QSqlDatabase db, QString* error) {
  return data::crearEsquemaComptabilitat(db, error) &&
         data::carregarPlantillesComptabilitat(db, error);
}

bool prepararFacturacio(QSqlDatabase db, QString* error) {
  if (!data::crearEsquemaFacturacio(db, error) || !data::carregarPlantillesFacturacio(db, error))
    return false;
  return data::executar(db,
                        QStringLiteral("INSERT INTO \"Moneda\" (\"MonedaTreball\", "
                                       "\"DecimalsTreball\", \"Valor\", \"MonedaRef\", "
                                       "\"DecimalsRef\", \"ValorRef\") VALUES (?, ?, ?, ?, ?, ?)"),
                        {QStringLiteral("EUR"), 2, 1.0, QStringLiteral("PTA"), 0, 166.386}, error);
}

bool prepararTemporal(QSqlDatabase db, QString* error) {
  return data::crearEsquemaTemporal(db, error);
}

}  // namespace

bool prepararCarpetaDades(const QString& carpeta, QString* error) {
  QDir dir(carpeta);
  // The settings file to write must be able to name both books, or the
  // program could never open them: nothing is made.
  if (!QFileInfo::exists(dir.absoluteFilePath(QStringLiteral("Tessimor.Dat"))))
    for (const QString& nom : {kNomBDComptabilitat, kNomBDFacturacio})
      if (const QString refus = refusCamiConfiguracio(dir.absoluteFilePath(nom)); !refus.isEmpty())
        return data::falla(error, refus);
  const bool nova = !dir.exists();
  if (!dir.mkpath(QStringLiteral("."))) {
    if (error) *error = QStringLiteral("No s'ha pogut crear la carpeta %1").arg(carpeta);
    return false;
  }
  // The books hold the password digests: a folder made here is its user's
  // alone. The rights of an existing, maybe shared, folder are left as they are.
  if (nova && !QFile::setPermissions(carpeta, kNomesPropietari | QFileDevice::ExeOwner)) {
    if (error) *error = QStringLiteral("No s'han pogut posar els permisos de %1").arg(carpeta);
    return false;
  }
  const QString comptabilitat = dir.absoluteFilePath(kNomBDComptabilitat);
  const QString facturacio = dir.absoluteFilePath(kNomBDFacturacio);
  if (!prepararBD(comptabilitat, prepararComptabilitat, error) ||
      !prepararBD(facturacio, prepararFacturacio, error) ||
      !prepararBD(dir.absoluteFilePath(QStringLiteral("Temporal.mdb")), prepararTemporal, error))
    return false;

  const QString config = dir.absoluteFilePath(QStringLiteral("Tessimor.Dat"));
  if (QFileInfo::exists(config)) return true;
  // A record with only the two paths: year, company and colours read as
  // never written, so the program takes the current year and its defaults.
  QByteArray bytes = RegistreConfiguracio::deBytes({}).aBytes();
  RegistreConfiguracio r = RegistreConfiguracio::deBytes(bytes);
  r.CamiComptabilitat = comptabilitat;
  r.CamiFacturacio = facturacio;
  r.Historic = QStringLiteral("N");
  bytes = r.aBytes();
  // Never-written fields stay zero bytes.
  bytes.replace(500, 4, QByteArray(4, '\0'));
  bytes.replace(509, 30, QByteArray(30, '\0'));
  bytes.replace(539, 255, QByteArray(255, ' '));
  QFile f(config);
  if (!f.open(QIODevice::WriteOnly, kNomesPropietari) || f.write(bytes) != bytes.size()) {
    if (error) *error = QStringLiteral("No s'ha pogut escriure %1").arg(config);
    return false;
  }
  return true;
}
