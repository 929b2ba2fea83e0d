#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>

// The balance structures "MP" and "MPAbreujat": the tree the structure window
// shows, and the checks and writes of its line editor.
namespace statements {

// Only the two structure tables are accepted as names; anything else is "MP".
QString taulaEstructura(bool abreujat);

// One node of the structure tree, in the order it was added.
struct NodeEstructura {
  QString clau;  // "MP0", "MP<level><Balanç><code>" or "C<level><code>(<account>)"
  QString pare;  // empty for the root
  QString text;
  int imatge = 0;  // position in the tree's image list
};

struct ArbreEstructura {
  QList<NodeEstructura> nodes;  // the root first, then the rows in query order
  QString error;                // why the filling stopped early; empty when whole
};

// The tree of one side ("AP" balance sheet, "PG" profit and loss) of the
// company's structure. A row whose parent is missing, or whose key is already
// used, stops the filling with the nodes built so far.
ArbreEstructura llegirArbre(QSqlDatabase db, int empresa, bool abreujat, const QString& costat);

// The position of the first node whose text contains `text`, case-blind; -1 when none.
int buscarNode(const QList<NodeEstructura>& nodes, const QString& text);

// What the delete command takes from a node: the code range and the account.
struct ElementEsborrar {
  bool esCompte = false;
  QString codi;
  QString compte;  // empty for a heading or the root
};
ElementEsborrar elementDeNode(const QString& clau, const QString& text);

// Rows of the company whose code lies between `codi` and `codi` + "zzz".
int comptarElements(QSqlDatabase db, int empresa, bool abreujat, const QString& codi);

// Deletes the rows of the company in the code range of the element whose
// account is the element's (a heading's Null account counts as empty).
bool esborrarElement(QSqlDatabase db, int empresa, bool abreujat, const ElementEsborrar& e,
                     QString* error = nullptr);

// Side of a structure code's first letter: "A", "P", "D", "I"; empty for any other.
QString costatDeCodi(const QString& codi);
// Statement and side ("11", "12", "21", "22") of a code's first letter.
QString balancDeCodi(const QString& codi);

// How the line editor's boxes start for a key.
struct PreparacioLinia {
  int nivell = 0;       // level the saved line gets
  int costat = 0;       // option of the side frame: 0 assets, 1 liabilities, 2 income, 3 expenses
  bool compte = false;  // kind "Compte" (else "Desglòs")
  bool tipusActiu = false;  // the two kind buttons are enabled
  bool codiActiu = false;   // teCodi
  bool compteActiu = false;
  bool formulaActiva = false;
  QString codiA;  // TeCodiA
  QString textCompte;
  QString descripcio;
  QString formula;
};

// Editing the line of `clau` whose node text is `descripcio`.
PreparacioLinia prepararEdicio(QSqlDatabase db, int empresa, bool abreujat, const QString& clau,
                               const QString& descripcio);
// Adding a line under the heading (or root) of `clau`.
PreparacioLinia prepararAfegir(QSqlDatabase db, int empresa, bool abreujat, const QString& clau);

// The line the editor saves, from its boxes.
struct LiniaMP {
  bool edicio = false;
  bool compte = false;  // kind "Compte"
  int nivell = 0;
  QString codiA;
  QString codi;
  QString textCompte;
  QString descripcio;
  QString formula;
};

enum class ResultatDesarMP {
  Desat,
  DescripcioBlanc,   // "La descripció no pot estar en blanc."
  CompteBlanc,       // "El compte no pot estar en blanc."
  CodiBlanc,         // a line with no code at all (under the root, or the root itself)
  CostatDesconegut,  // a code whose first letter is none of A, P, D, H: in neither tree
  MateixBalanc,      // "Compte ja present en el mateix balanç."
  DuplicatRebutjat,  // "No" to the duplicate question
  CodiExisteix,      // "Aquest codi de balanç ja existeix."
  Error
};

// Checks and writes one line. `confirmarDuplicat` is asked when the account
// already stands on the complementary side; the other row's mark and the
// line are written in one transaction.
ResultatDesarMP desarLinia(QSqlDatabase db, int empresa, bool abreujat, const LiniaMP& l,
                           const std::function<bool()>& confirmarDuplicat,
                           QString* error = nullptr);

inline const QString kCostatDesconegut = QStringLiteral(
    "El codi d'una línia ha de començar per A (Actiu), P (Passiu), D (Despeses) o "
    "H (Ingressos): amb una altra lletra no sortiria en cap balanç.");

// The title of a chart row of the company and year; null when there is none.
QString titolPla(QSqlDatabase db, int empresa, int any, const QString& codi);

}  // namespace statements
