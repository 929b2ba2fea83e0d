#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace data {

// Connection names of the databases that stay open while the program runs.
inline const QString kConnComptabilitat = QStringLiteral("BDComptabilitat");
inline const QString kConnFacturacio = QStringLiteral("BDFacturacio");
inline const QString kConnTemporal = QStringLiteral("Temporal");

// Opens an existing SQLite file under the connection name `nom` (replacing an
// open connection of that name). A missing file, or one that is not an SQLite
// database, fails and leaves no file behind. Registers the JET collation used
// by every text column and the LIKE that folds as it does, and turns foreign
// keys off. The books keep a rollback journal and wait a few seconds for a
// lock held by another workstation; Temporal keeps its journal in memory. A
// file or folder that cannot be written opens read-only (nomesLectura).
bool obrir(const QString& nom, const QString& cami, QString* error = nullptr);

// Creates a new, empty SQLite file at `cami`, readable by its owner alone,
// and opens it.
bool crear(const QString& nom, const QString& cami, QString* error = nullptr);

void tancar(const QString& nom);
QSqlDatabase bd(const QString& nom);
bool esObert(const QString& nom);

// Registers the JET collation and its LIKE on an already open SQLite connection.
bool registrarCollacio(QSqlDatabase& db);

// The LIKE of every connection: "%" and "_" with an optional escape sign,
// case and accents ignored as compararTextJet does.
bool coincideixLike(const QString& patro, const QString& text, QChar escapada = {});

// True when the connection was opened read-only because its file or folder
// cannot be written; every transaction on it is refused.
bool nomesLectura(const QSqlDatabase& db);
QString missatgeNomesLectura(const QSqlDatabase& db);

inline const QString kMissatgeBloqueig = QStringLiteral(
    "Una altra estació de treball està desant dades en aquest moment i no ha acabat a temps. "
    "No s'ha desat res: torneu-ho a provar.");

inline const QString kMissatgeDiscPle =
    QStringLiteral("No queda espai lliure al disc: no s'ha desat res.");
inline const QString kMissatgeAccesDisc =
    QStringLiteral("Error en l'accés a disc, operació avortada.");

// A failure because another connection holds the lock.
bool esBloqueig(const QSqlError& e);
// The text of a failure, in the program's words for a lock, a read-only
// database and a full disk.
QString textError(const QSqlError& e, const QSqlDatabase& db);
// A message as the user reads it: one that carries the engine's own text of
// a full disk, a lock, a read-only file or a disk failure begins with the
// program's words for it, the rest following. Any other text is returned as it is.
QString textUsuari(const QString& text);

// Text comparison of the engine the data come from: case- and accent-blind
// ("f" = "F", "à" = "A"); the JET collation of text columns uses it.
int compararTextJet(const QString& a, const QString& b);

// Runs a statement with bound values; on failure fills `error` and returns false.
bool executar(QSqlQuery& q, const QVariantList& valors = {}, QString* error = nullptr);
bool executar(QSqlDatabase db, const QString& sql, const QVariantList& valors = {},
              QString* error = nullptr);
// Prepares `sql` on `q` and runs it with bound values; on failure fills `error`.
bool consulta(QSqlQuery& q, const QString& sql, const QVariantList& valors = {},
              QString* error = nullptr);

// Fills `error`, when given, and returns false: the failing exit of a reporting function.
inline bool falla(QString* error, const QString& text) {
  if (error) *error = text;
  return false;
}

// The first column of the first row of a query, or `perDefecte` when there is none.
QVariant valor(QSqlDatabase db, const QString& sql, const QVariantList& valors = {},
               const QVariant& perDefecte = {});

// One write transaction, committed by commit(), rolled back when left
// without it. It begins holding the write lock, waiting for another
// workstation's write to end; error() says why it could not begin or commit.
class Transaccio {
 public:
  explicit Transaccio(QSqlDatabase db);
  ~Transaccio();
  Transaccio(const Transaccio&) = delete;
  Transaccio& operator=(const Transaccio&) = delete;
  bool ok() const { return actiu_; }
  const QString& error() const { return error_; }
  bool commit(QString* error = nullptr);
  void rollback();

 private:
  QSqlDatabase db_;
  bool actiu_ = false;
  QString error_;
};

// Dates are stored as ISO text so that they sort and compare.
QVariant dataSql(const QDate& d);
QDate dataDeSql(const QVariant& v);

// Amounts rounded to `decimals` places, halves away from zero, as stored totals are kept.
double arrodonir(double import, int decimals);

}  // namespace data
