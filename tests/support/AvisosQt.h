#pragma once
#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>

namespace tessimor::test {

// While it lives, a Qt warning about a refused connection or a layout fails
// the running test; every other message goes on to the previous handler.
class AvisosQt {
 public:
  AvisosQt() { anterior() = qInstallMessageHandler(&AvisosQt::gestionar); }
  ~AvisosQt() { qInstallMessageHandler(anterior()); }
  AvisosQt(const AvisosQt&) = delete;
  AvisosQt& operator=(const AvisosQt&) = delete;

 private:
  static QtMessageHandler& anterior() {
    static QtMessageHandler h = nullptr;
    return h;
  }
  static void gestionar(QtMsgType tipus, const QMessageLogContext& context, const QString& text) {
    if (tipus == QtWarningMsg && (text.contains(QLatin1String("QObject::connect")) ||
                                  text.contains(QLatin1String("QLayout")) ||
                                  text.contains(QLatin1String("layout"), Qt::CaseInsensitive)))
      ADD_FAILURE() << "Qt warning: " << text.toStdString();
    if (QtMessageHandler h = anterior()) h(tipus, context, text);
  }
};

}  // namespace tessimor::test
