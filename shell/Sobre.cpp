#include "shell/Sobre.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/system/Sistema.h"
#include "shell/Comu.h"
#include "shell/Finestres.h"
#include "shell/Missatges.h"

namespace {

const QString kTitolAplicacio = QStringLiteral("Comptabilitat");
const QString kDescripcioFitxer = QString::fromUtf8("Gestió Comptable");
const QString kAvisLegal = QString::fromUtf8("© Tessimor. Tots els drets reservats.");

std::function<bool(const QString&)>& iniciPrograma() {
  static std::function<bool(const QString&)> f;
  return f;
}

bool iniciar(const QString& cami) {
  if (iniciPrograma()) return iniciPrograma()(cami);
  return QProcess::startDetached(cami, {});
}

}  // namespace

DadesSistema llegirDadesSistema() {
  DadesSistema d;
  d.plataforma = QStringLiteral("Plataforma: ");
  d.versio = QString::fromUtf8("Versió: ");
  if (const auto v = sistema::versio()) {
    d.plataforma += v->plataforma;
    d.versio += QStringLiteral("%1.%2").arg(v->major).arg(v->minor, 2, 10, QChar(u'0'));
  }
  if (const auto o = sistema::nomOrdinador()) d.ordinador = QStringLiteral("Ordinador: ") + *o;
  if (const auto u = sistema::nomUsuari()) d.usuari = QStringLiteral("Usuari: ") + *u;
  return d;
}

QString descripcioSobre(const DadesSistema& d) {
  return kDescripcioFitxer.trimmed() + u'\n' + u'\n' + d.plataforma.trimmed() + u'\n' +
         d.versio.trimmed() + u'\n' + d.ordinador.trimmed() +
         // The name would run into "Usuari: " otherwise.
         (d.ordinador.trimmed().isEmpty() ? QString() : QStringLiteral("\n")) + d.usuari.trimmed();
}

Sobre::Sobre(QWidget* pare) : QDialog(pare) {
  setObjectName(QStringLiteral("Sobre"));
  setWindowTitle(QStringLiteral("Sobre ") + kTitolAplicacio);
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

  picIcon_ = new QLabel(this);
  picIcon_->setObjectName(QStringLiteral("picIcon"));
  const QIcon icona =
      FinestraPrincipal() ? FinestraPrincipal()->windowIcon() : QApplication::windowIcon();
  picIcon_->setPixmap(icona.pixmap(32, 32));
  lblTitle_ = new QLabel(kTitolAplicacio, this);
  lblTitle_->setObjectName(QStringLiteral("lblTitle"));
  QFont gran = lblTitle_->font();
  gran.setPointSizeF(gran.pointSizeF() * 1.8);
  gran.setBold(true);
  lblTitle_->setFont(gran);
  lblVersion_ = new QLabel(QString::fromUtf8("Versió ") + QStringLiteral(TESSIMOR_VERSION), this);
  lblVersion_->setObjectName(QStringLiteral("lblVersion"));
  lblDescription_ = new QLabel(kDescripcioFitxer, this);
  lblDescription_->setObjectName(QStringLiteral("lblDescription"));
  lblCopyright_ = new QLabel(kAvisLegal, this);
  lblCopyright_->setObjectName(QStringLiteral("lblCopyright"));
  cmdOK_ = new QPushButton(QStringLiteral("Acceptar"), this);
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));
  cmdOK_->setDefault(true);
  cmdSysInfo_ = new QPushButton(QStringLiteral("&Sistema..."), this);
  cmdSysInfo_->setObjectName(QStringLiteral("cmdSysInfo"));
  cmdSysInfo_->setAutoDefault(false);

  auto* g = new QGridLayout(this);
  g->addWidget(picIcon_, 0, 0, 2, 1, Qt::AlignTop);
  g->addWidget(lblTitle_, 0, 1);
  g->addWidget(lblVersion_, 1, 1);
  g->addWidget(lblDescription_, 2, 1);
  g->addWidget(lblCopyright_, 3, 1);
  auto* botons = new QVBoxLayout;
  botons->addWidget(cmdOK_);
  botons->addWidget(cmdSysInfo_);
  botons->addStretch();
  g->addLayout(botons, 0, 2, 4, 1);
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  // Esc rejects the dialog, which closes it as "Acceptar" does.
  connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cmdSysInfo_, &QPushButton::clicked, this, &Sobre::StartSysInfo);

  lblDescription_->setText(descripcioSobre(llegirDadesSistema()));
}

bool Sobre::GetKeyValue(uint32_t KeyRoot, const QString& KeyName, const QString& SubKeyRef,
                        QString& KeyVal) {
  KeyVal.clear();
  if (KeyRoot != HKEY_LOCAL_MACHINE) return false;
  const auto v = sistema::valorMaquina(KeyName, SubKeyRef);
  if (!v) return false;
  QString text = v->toString();
  if (text.endsWith(QChar(0))) text.chop(1);
  KeyVal = text;
  return true;
}

void Sobre::setIniciPrograma(std::function<bool(const QString&)> inici) {
  iniciPrograma() = std::move(inici);
}

void Sobre::StartSysInfo() {
  QString cami;
  if (GetKeyValue(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                  QStringLiteral("PATH"), cami)) {
    if (iniciar(cami)) return;
  } else if (GetKeyValue(HKEY_LOCAL_MACHINE,
                         QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                         QStringLiteral("MSINFO"), cami)) {
    const QString programa = QDir(cami).filePath(QStringLiteral("MSINFO32.EXE"));
    if (QFileInfo(programa).isFile() && iniciar(programa)) return;
  }
  Missatge(QMessageBox::NoIcon, QString(),
           QStringLiteral("System Information Is Unavailable At This Time"), QMessageBox::Ok, this);
}

namespace {
const bool kRegistrat = registrarFinestra(QStringLiteral("Sobre"), [](const QString&) {
  return static_cast<QWidget*>(new Sobre(FinestraPrincipal()));
});
}  // namespace
