#pragma once
#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>

namespace tessimor::test {

// While it lives, a Qt warning about a refused connection, a layout, a
// database connection still in use, a misused query or painter fails the
// running test; every other message goes on to the previous handler.
// Guards may nest (a fixture's and a test's own): the outermost installs.
class AvisosQt {
 public:
  AvisosQt() {
    if (vius()++ == 0) anterior() = qInstallMessageHandler(&AvisosQt::gestionar);
  }
  ~AvisosQt() {
    if (--vius() == 0) qInstallMessageHandler(anterior());
  }
  AvisosQt(const AvisosQt&) = delete;
  AvisosQt& operator=(const AvisosQt&) = delete;

 private:
  static QtMessageHandler& anterior() {
    static QtMessageHandler h = nullptr;
    return h;
  }
  static int& vius() {
    static int n = 0;
    return n;
  }
  static void gestionar(QtMsgType tipus, const QMessageLogContext& context, const QString& text) {
    if (tipus == QtWarningMsg &&
        (text.contains(QLatin1String("QObject::connect")) ||
         text.contains(QLatin1String("QLayout")) ||
         text.contains(QLatin1String("layout"), Qt::CaseInsensitive) ||
         text.contains(QLatin1String("QSqlDatabasePrivate")) ||
         text.contains(QLatin1String("QSqlQuery::")) || text.contains(QLatin1String("QPainter::"))))
      ADD_FAILURE() << "Qt warning: " << text.toStdString();
    if (QtMessageHandler h = anterior()) h(tipus, context, text);
  }
};

}  // namespace tessimor::test
