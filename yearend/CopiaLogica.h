#pragma once
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// Backup of one of the two databases as a header file (.aib, eight lines of
// Windows-1252 text) and a data file (.alz, one zlib stream of a compacted
// copy), and the restore of such a pair as a dated database file beside the
// accounting database.

enum class TipusCopia { Comptabilitat, Facturacio };

struct DadesTipusCopia {
  QString NomBase;         // "backup_Tessimor" / "backup_Veltara"
  QString TitolCopia;      // title of the backup's first box
  QString TitolRestaurar;  // title of the restore's first box
  QString Tipus;           // header line 2
  QString Prefix;          // of the restored file
};
DadesTipusCopia dadesTipusCopia(TipusCopia tipus);

inline const QString kMagicCopia = QStringLiteral("Backup Morvani 0.0.1");

// The folder that stands for the diskette: $TESSIMOR_DISQUET when set, else
// the folder "Copies" of the data folder.
QString carpetaDisquet();

// (a - b) * 100 / a in single precision; 0 when a is 0.
float PercentatgeReduccio(int64_t a, int64_t b);
// A percentage as printed: sign place (blank or "-"), then at most seven
// significant digits with a point.
QString textPercentatge(float percentatge);

struct CapcaleraCopia {
  QString Magic = kMagicCopia;
  QString Tipus;
  QString Empresa;
  QString Data;
  int32_t MidaImatge = 0;  // bytes of the compacted image
  int32_t MidaDades = 0;   // bytes of the data file
  QString SignaturaImatge;
  QString SignaturaDades;
};

// The eight lines, each ended by CR LF, in Windows-1252.
QByteArray escriureCapcalera(const CapcaleraCopia& c);
// Line 1 read as a field: leading blanks skipped, up to the first comma.
QString llegirCampCapcalera(const QString& linia);
// Lines 5 and 6: the leading number after blanks, 0 when there is none.
// False when it does not fit 32 bits.
bool llegirMidaCapcalera(const QString& linia, int32_t* mida);
// Line 4: the date as "dd/mm/yy", a blank, the time with seconds.
QString textDataCopia(const QDateTime& moment);

// Path of the copy that the restore writes for a kind and a day.
QString camiRestaurat(TipusCopia tipus, const QString& camiComptabilitat, const QDate& dia);

struct ResultatCopia {
  enum Estat {
    Feta,       // done
    Cancelada,  // the user answered No
    Refusada,   // a check failed (its line is on the panel); nothing written
    Fallida,    // a file or the compression failed: Error tells why
  };
  Estat estat = Fallida;
  QString Error;
  QString Cami;  // restore: the file written
};

using ImprimirCopia = std::function<void(const QString& linia)>;

// Tests: called with 1, 2, 3 ... at each step of putting a new backup in
// place (each write, half-way through it, each flush, move and removal);
// false stops the backup there, as a kill would, leaving the folder as it is.
using PuntCopia = std::function<bool(int pas)>;

// Backup steps from the deletions on: deletes the stale compacted copy,
// calls `tancarConnexions`, compacts the database into <path>.cpt,
// compresses it and writes the header and data files, each printed step on
// `imprimir`. The database is only read. Only the chosen kind's pair in the
// folder is replaced, and whatever moment the backup stops at, the folder
// holds (or recuperarCopia brings back) the previous pair or the new one.
ResultatCopia FerCopia(TipusCopia tipus, const QString& camiBD, const QString& nomEmpresa,
                       const QString& carpeta, const QDateTime& moment,
                       const ImprimirCopia& imprimir,
                       const std::function<void()>& tancarConnexions = {},
                       const PuntCopia& punt = {});

// After a backup cut short: completes the move of its new pair when that
// pair was written whole, else puts the previous pair back, and removes its
// temporary files. Backups and restores call it first.
void recuperarCopia(const QString& carpeta, const QString& nomBase);

// Restore steps from the reading of the header on. `confirmar` is asked with
// lines 2 to 4 read; false cancels. The copy is written only once the size
// and both digests have been checked, through a temporary file renamed at
// the end, so that no half-written copy ever replaces an earlier one.
ResultatCopia RestaurarCopia(TipusCopia tipus, const QString& camiComptabilitat,
                             const QString& carpeta, const QDate& avui,
                             const ImprimirCopia& imprimir,
                             const std::function<bool(const CapcaleraCopia&)>& confirmar);

// The question asked before a restore, from lines 2 to 4.
QString textConfirmacioRestaurar(const CapcaleraCopia& c);

// Closes, and opens again by path alone, the two shared connections of the
// books. False (with the reason) when one could not be opened.
void TancarConnexionsCopia();
bool ReobrirConnexionsCopia(QString* error = nullptr);
