// A second workstation for the tests of a shared data folder.
//   escriptor_compartit desar <db> <proces> <vegades> <ms>: saves <vegades>
//     times, each a read followed by several writes held <ms> milliseconds;
//     prints the number of saves refused.
//   escriptor_compartit wal <db>: leaves the file in write-ahead-log mode with
//     rows still in the log, as an earlier version killed mid-way did.
#include <sqlite3.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTextStream>
#include <QThread>

#include "data/BaseDades.h"

namespace {

int desar(const QString& cami, int proces, int vegades, int ms) {
  const QString nom = QStringLiteral("escriptor");
  if (!data::obrir(nom, cami)) return 2;
  int refusos = 0;
  {
    QSqlDatabase db = data::bd(nom);
    for (int v = 0; v < vegades; ++v) {
      data::Transaccio tr(db);
      if (!tr.ok()) {
        ++refusos;
        continue;
      }
      // Read first, as a save that numbers its entry does.
      const int seguent =
          data::valor(db, QStringLiteral("SELECT COALESCE(MAX(i), 0) + 1 FROM t WHERE p = ?"),
                      {proces})
              .toInt();
      bool ok = true;
      for (int j = 0; j < 5; ++j)
        ok = ok && data::executar(db, QStringLiteral("INSERT INTO t (p, i, j) VALUES (?, ?, ?)"),
                                  {proces, seguent, j});
      ok = ok &&
           data::executar(db, QStringLiteral("UPDATE total SET n = n + 5 WHERE p = ?"), {proces});
      QThread::msleep(ms);
      if (!ok || !tr.commit()) ++refusos;
    }
  }
  data::tancar(nom);
  QTextStream(stdout) << refusos << '\n';
  return 0;
}

int deixarWal(const QString& cami) {
  sqlite3* h = nullptr;
  if (sqlite3_open(cami.toUtf8().constData(), &h) != SQLITE_OK) return 2;
  const char* sql =
      "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
      "CREATE TABLE IF NOT EXISTS w (v TEXT); INSERT INTO w VALUES ('a'), ('b'), ('c');";
  if (sqlite3_exec(h, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return 3;
  // Gone without closing: the log and its index stay beside the file.
  _exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList a = app.arguments();
  if (a.size() == 6 && a[1] == QLatin1String("desar"))
    return desar(a[2], a[3].toInt(), a[4].toInt(), a[5].toInt());
  if (a.size() == 3 && a[1] == QLatin1String("wal")) return deixarWal(a[2]);
  return 1;
}
