#include "shell/Empreses.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/BaseDades.h"
#include "shell/Comu.h"
#include "shell/Entrada.h"
#include "shell/Estat.h"
#include "shell/Missatges.h"

namespace {

// Boxes Entrada(i) and the fields they are tied to, with the lengths they take.
struct CampEntrada {
  int index;
  const char* camp;  // UTF-8
  int mida;          // 0: no limit
  const char* etiqueta;
};

const CampEntrada kCamps[] = {
    {2, "Nom", 50, "Nom:"},
    {1, "NIF", 12, "NIF:"},
    {7, "NomComercial", 50, "Nom comercial:"},
    {3, "Adreça", 50, "Adreça:"},
    {4, "Població", 0, "Població:"},
    {6, "CodiPostal", 5, "Codi postal:"},
    {5, "Província", 20, "Província:"},
    {8, "Telèfon", 15, "Telèfon:"},
    {10, "Telèfon2", 15, "Telèfon 2:"},
    {9, "FAX", 15, "Fax:"},
    {11, "Mòbil", 15, "Mòbil:"},
    {12, "Email", 50, "Email:"},
    {13, "DígitsComptabilitat", 2, "Nº Digits Comptabilitat:"},
    {14, "CodiBanc", 4, "Banc"},
    {15, "CodiSucursal", 4, "Sucursal"},
    {16, "DigitControl", 2, "DC"},
    {17, "CompteCorrent", 15, "C/C:"},
};

constexpr int kEmail = 12;
constexpr int kDigits = 13;

const QString kTitolComptabilitat = QStringLiteral("Comptabilitat");

QString identificador(const QString& nom) {
  return QLatin1Char('"') + QString(nom).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
         QLatin1Char('"');
}

// The number a text's leading digits form (blanks ahead skipped), 0 when none.
int numeroInicial(const QString& text) {
  const QString t = text.trimmed();
  qsizetype i = 0;
  while (i < t.size() && t.at(i).isDigit() && i < 9) ++i;
  return t.left(i).toInt();
}

bool esNumero(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return false;
  bool ok = false;
  t.toDouble(&ok);
  if (!ok) QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
  return ok;
}

ErrorDesar errorSql(const QSqlError& e) { return {e.nativeErrorCode(), e.text()}; }

void posarError(ErrorDesar* error, ErrorDesar e) {
  if (error) *error = std::move(e);
}

}  // namespace

int nouCodiEmpresa(QSqlDatabase db, QString* error) {
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (!q.exec(QStringLiteral("SELECT \"Empresa\" FROM \"Empreses\" ORDER BY \"Empresa\" DESC"))) {
    if (error) *error = q.lastError().text();
    return 0;
  }
  return q.next() ? q.value(0).toInt() + 1 : 1;
}

std::optional<QVariantMap> llegirEmpresa(QSqlDatabase db, int empresa) {
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (!q.prepare(QStringLiteral("SELECT * FROM \"Empreses\" WHERE \"Empresa\" = ?")) ||
      !data::executar(q, {empresa}) || !q.next())
    return std::nullopt;
  QVariantMap m;
  const QSqlRecord r = q.record();
  for (int i = 0; i < r.count(); ++i) m.insert(r.fieldName(i), q.value(i));
  return m;
}

QString textEmpresa(const QString& text, bool email) {
  if (email) return text.toLower();
  return esNumero(text) ? text : text.toUpper();
}

int digitsEmpresa(int digits) { return digits < 5 || digits > 12 ? 7 : digits; }

bool desarEmpresa(QSqlDatabase db, QVariantMap fitxa, bool afegir, bool esborrarClau, int* codi,
                  ErrorDesar* error) {
  data::Transaccio t(db);
  if (!t.ok()) {
    posarError(error, {QString(), t.error()});
    return false;
  }
  int nou = *codi;
  if (afegir) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT \"Empresa\" FROM \"Empreses\" WHERE \"Empresa\" = ?")) ||
        !data::executar(q, {nou})) {
      posarError(error, errorSql(q.lastError()));
      return false;
    }
    if (q.next()) {
      // Another workstation took the code since the window opened.
      QString e;
      nou = nouCodiEmpresa(db, &e);
      if (nou == 0) {
        posarError(error, {QString(), e});
        return false;
      }
      // A company left to its own customers keeps doing so under its new code.
      if (fitxa.value(QStringLiteral("DadesEmpresa")).toInt() == *codi)
        fitxa.insert(QStringLiteral("DadesEmpresa"), nou);
    }
  }
  const QString kDig = QString::fromUtf8("DígitsComptabilitat");
  fitxa.insert(kDig, digitsEmpresa(fitxa.value(kDig).toInt()));
  if (fitxa.value(QStringLiteral("DadesEmpresa")).toInt() == 0)
    fitxa.insert(QStringLiteral("DadesEmpresa"), nou);
  if (esborrarClau) fitxa.insert(QStringLiteral("Password"), QVariant());

  QStringList camps;
  QVariantList valors;
  for (auto it = fitxa.cbegin(); it != fitxa.cend(); ++it) {
    camps << identificador(it.key());
    valors << it.value();
  }
  QSqlQuery q(db);
  QString sql;
  if (afegir) {
    camps.prepend(QStringLiteral("\"Empresa\""));
    valors.prepend(nou);
    QStringList marques;
    for (qsizetype i = 0; i < camps.size(); ++i) marques << QStringLiteral("?");
    sql = QStringLiteral("INSERT INTO \"Empreses\" (%1) VALUES (%2)")
              .arg(camps.join(QStringLiteral(", ")), marques.join(QStringLiteral(", ")));
  } else {
    QStringList assignacions;
    for (const QString& c : camps) assignacions << c + QStringLiteral(" = ?");
    sql = QStringLiteral("UPDATE \"Empreses\" SET %1 WHERE \"Empresa\" = ?")
              .arg(assignacions.join(QStringLiteral(", ")));
    valors << nou;
  }
  if (!q.prepare(sql) || !data::executar(q, valors)) {
    posarError(error, errorSql(q.lastError()));
    return false;
  }
  if (!afegir && q.numRowsAffected() == 0) {
    posarError(error, {QString(), QStringLiteral("No existeix l'empresa %1").arg(nou)});
    return false;
  }
  QString e;
  if (!t.commit(&e)) {
    posarError(error, {QString(), e});
    return false;
  }
  *codi = nou;
  return true;
}

// ---------------------------------------------------------------------------

ImatgeEmpresa::ImatgeEmpresa(bool ajustar, QWidget* pare) : QLabel(pare) {
  setFrameShape(QFrame::Box);
  setAlignment(Qt::AlignCenter);
  setScaledContents(ajustar);
  setMinimumSize(140, 100);
}

void ImatgeEmpresa::setDades(const QByteArray& dades) {
  dades_ = dades;
  QPixmap p;
  if (!dades.isEmpty() && p.loadFromData(dades))
    setPixmap(p);
  else
    clear();
}

void ImatgeEmpresa::mouseDoubleClickEvent(QMouseEvent* e) {
  QLabel::mouseDoubleClickEvent(e);
  emit dobleClic();
}

Empreses::Empreses(QWidget* pare) : QDialog(pare) {
  setObjectName(QStringLiteral("Empreses"));
  setModal(true);

  auto* pestanyes = new QTabWidget(this);
  pestanyes->setObjectName(QStringLiteral("Pestanyes"));

  // "Dades generals"
  auto* generals = new QWidget;
  auto* localitzacio = new QGroupBox(QString::fromUtf8("Dades de localització"), generals);
  auto* formLoc = new QFormLayout(localitzacio);
  auto* inicials = new QGroupBox(QStringLiteral("Parametres inicials"), generals);
  auto* formIni = new QFormLayout(inicials);
  auto* bancaries = new QGroupBox(QString::fromUtf8("Dades bancàries"), inicials);
  auto* graellaBanc = new QGridLayout(bancaries);

  for (int i = 0; i < 18; ++i) {
    auto* caixa = new QLineEdit(this);
    caixa->setObjectName(QStringLiteral("Entrada(%1)").arg(i));
    Entrada_[i] = caixa;
    TextLliure(caixa);
    caixa->installEventFilter(this);
  }
  Entrada_[0]->setMaxLength(10);
  Entrada_[0]->setEnabled(false);
  formLoc->addRow(QStringLiteral("Codi:"), Entrada_[0]);
  for (const CampEntrada& c : kCamps) {
    QLineEdit* caixa = Entrada_[c.index];
    if (c.mida > 0) caixa->setMaxLength(c.mida);
    const QString etiqueta = QString::fromUtf8(c.etiqueta);
    if (c.index <= kEmail) {
      formLoc->addRow(etiqueta, caixa);
    } else if (c.index == kDigits) {
      formIni->addRow(etiqueta, caixa);
    } else {
      const int col = (c.index - 14) * 2;
      graellaBanc->addWidget(new QLabel(etiqueta, bancaries), 0, col);
      graellaBanc->addWidget(caixa, 0, col + 1);
    }
  }
  Entrada_[15]->setToolTip(QStringLiteral("Codi sucursal"));
  Entrada_[16]->setToolTip(QString::fromUtf8("Dígit de control"));
  Entrada_[17]->setToolTip(QStringLiteral("Compte corrent"));

  teNotes_ = new QPlainTextEdit(localitzacio);
  teNotes_->setObjectName(QStringLiteral("teNotes"));
  teNotes_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  teNotes_->setTabChangesFocus(true);
  teNotes_->setMaximumHeight(70);
  formLoc->addRow(QStringLiteral("Notes:"), teNotes_);

  btClau_ = new QToolButton(localitzacio);
  btClau_->setObjectName(QStringLiteral("btClau"));
  btClau_->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
  btClau_->setToolTip(QStringLiteral("Esborrar password per poder-lo canviar"));
  btClau_->setVisible(false);
  formLoc->addRow(QString(), btClau_);

  dcDadesEmpresa_ = new QComboBox(inicials);
  dcDadesEmpresa_->setObjectName(QStringLiteral("dcDadesEmpresa"));
  Text1_ = new QLineEdit(inicials);
  Text1_->setObjectName(QStringLiteral("Text1"));
  Text1_->setVisible(false);
  dcDadesEmpresa_->installEventFilter(this);
  formIni->addRow(
      QString::fromUtf8("Agafar dades de clients, proveïdors i productes de l'empresa:"),
      dcDadesEmpresa_);
  ckPIVA_ = new QCheckBox(inicials);
  ckPIVA_->setObjectName(QStringLiteral("ckPIVA"));
  formIni->addRow(QString::fromUtf8("Tractar els preus amb IVA Inclòs:"), ckPIVA_);
  formIni->addRow(bancaries);

  auto* capaGenerals = new QVBoxLayout(generals);
  capaGenerals->addWidget(localitzacio);
  capaGenerals->addWidget(inicials);
  pestanyes->addTab(generals, QStringLiteral("Dades generals"));

  // "Logo"
  auto* logos = new QWidget;
  auto* capaLogos = new QGridLayout(logos);
  capaLogos->addWidget(
      new QLabel(
          QStringLiteral("Per escollir un nou logotipus fer un doble click sobre el requadre"),
          logos),
      0, 0, 1, 2);
  Logo_ = new ImatgeEmpresa(true, logos);
  Logo_->setObjectName(QStringLiteral("Notes"));
  LogoReb_ = new ImatgeEmpresa(false, logos);
  LogoReb_->setObjectName(QStringLiteral("Picture3"));
  auto* btEsbI = new QPushButton(QStringLiteral("Esborrar Imatge"), logos);
  btEsbI->setObjectName(QStringLiteral("btEsbI"));
  auto* command1 = new QPushButton(QStringLiteral("Esborrar Imatge"), logos);
  command1->setObjectName(QStringLiteral("Command1"));
  capaLogos->addWidget(
      new QLabel(QStringLiteral("Logotipus per les factures, pressupostos, ..."), logos), 1, 0);
  capaLogos->addWidget(
      new QLabel(QString::fromUtf8("Logotipus pels rebuts (102 x 280 píxels)"), logos), 1, 1);
  capaLogos->addWidget(Logo_, 2, 0);
  capaLogos->addWidget(LogoReb_, 2, 1);
  capaLogos->addWidget(btEsbI, 3, 0);
  capaLogos->addWidget(command1, 3, 1);
  pestanyes->addTab(logos, QStringLiteral("Logo"));

  auto* btAceptar = new QPushButton(QStringLiteral("Acceptar"), this);
  btAceptar->setObjectName(QStringLiteral("btAceptar"));
  auto* btCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  btCancelar->setObjectName(QStringLiteral("btCancelar"));
  btAceptar->setAutoDefault(false);
  btAceptar->setDefault(true);
  btCancelar->setAutoDefault(false);
  auto* botons = new QHBoxLayout;
  botons->addStretch();
  botons->addWidget(btAceptar);
  botons->addWidget(btCancelar);

  auto* capa = new QVBoxLayout(this);
  capa->addWidget(pestanyes);
  capa->addLayout(botons);

  // Tab follows the boxes as they are laid out, then the buttons.
  QList<QWidget*> ordre;
  for (const CampEntrada& c : kCamps) {
    if (c.index == kDigits) ordre << teNotes_ << btClau_;
    ordre << Entrada_[c.index];
    if (c.index == kDigits) ordre << dcDadesEmpresa_ << ckPIVA_;
  }
  ordre << btAceptar << btCancelar << pestanyes->tabBar() << btEsbI << command1;
  for (qsizetype i = 1; i < ordre.size(); ++i) setTabOrder(ordre[i - 1], ordre[i]);

  connect(btAceptar, &QPushButton::clicked, this, &Empreses::acceptar);
  connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
  connect(btClau_, &QToolButton::clicked, this, &Empreses::esborrarClau);
  connect(btEsbI, &QPushButton::clicked, this, [this] { Logo_->setDades({}); });
  connect(command1, &QPushButton::clicked, this, [this] { LogoReb_->setDades({}); });
  connect(Logo_, &ImatgeEmpresa::dobleClic, this, [this] { triarImatge(Logo_); });
  connect(LogoReb_, &ImatgeEmpresa::dobleClic, this, [this] { triarImatge(LogoReb_); });
  connect(dcDadesEmpresa_, &QComboBox::activated, this,
          [this] { Text1_->setText(dcDadesEmpresa_->currentText()); });

  InstallarConvencions(this);
  AplicarColors(this);
}

bool Empreses::eventFilter(QObject* objecte, QEvent* e) {
  if (e->type() == QEvent::FocusOut) {
    if (objecte == dcDadesEmpresa_) {
      Text1_->setText(dcDadesEmpresa_->currentText());
    } else {
      for (int i = 0; i < 18; ++i) {
        if (objecte != Entrada_[i]) continue;
        const QString text = textEmpresa(Entrada_[i]->text(), i == kEmail);
        if (text != Entrada_[i]->text()) Entrada_[i]->setText(text);
      }
    }
  }
  return QDialog::eventFilter(objecte, e);
}

void Empreses::Engegar(bool Afeg, const QString& Subc) {
  Afeg_ = Afeg;
  codi_ = Subc.trimmed().toInt();
  setWindowTitle(Afeg ? QStringLiteral("Afegir empresa") : QStringLiteral("Modificar empresa"));
  if (Afeg && codi_ != 0) Entrada_[0]->setText(QString::number(codi_));
  primeraActivacio();
  Entrada_[2]->setFocus();
  exec();
}

void Empreses::omplirDadesEmpresa(int codiNou) {
  dcDadesEmpresa_->clear();
  QSqlQuery q(estat().BDFacturacio());
  q.setForwardOnly(true);
  if (q.exec(QStringLiteral("SELECT \"Empresa\" FROM \"Empreses\" ORDER BY \"Nom\"")))
    while (q.next()) dcDadesEmpresa_->addItem(q.value(0).toString());
  if (codiNou != 0 && dcDadesEmpresa_->findText(QString::number(codiNou)) < 0)
    dcDadesEmpresa_->addItem(QString::number(codiNou));
}

void Empreses::triarDadesEmpresa(const QVariant& codi) {
  const QString text = codi.isNull() ? QString() : QString::number(codi.toInt());
  if (!text.isEmpty() && dcDadesEmpresa_->findText(text) < 0) dcDadesEmpresa_->addItem(text);
  dcDadesEmpresa_->setCurrentIndex(dcDadesEmpresa_->findText(text));
  Text1_->setText(text);
}

void Empreses::primeraActivacio() {
  if (iniciat_) return;
  iniciat_ = true;
  QSqlDatabase db = estat().BDFacturacio();
  if (Afeg_) {
    btClau_->setVisible(false);
    codi_ = nouCodiEmpresa(db);
    Entrada_[0]->setText(QString::number(codi_));
    omplirDadesEmpresa(codi_);
    // By default a company uses its own customers and suppliers.
    triarDadesEmpresa(codi_);
    return;
  }
  omplirDadesEmpresa(0);
  const auto fila = llegirEmpresa(db, codi_);
  if (fila) {
    for (const CampEntrada& c : kCamps) {
      const QVariant v = fila->value(QString::fromUtf8(c.camp));
      Entrada_[c.index]->setText(v.isNull() ? QString() : v.toString());
    }
    teNotes_->setPlainText(fila->value(QStringLiteral("Notes")).toString());
    ckPIVA_->setChecked(fila->value(QStringLiteral("PreusIVA")).toBool());
    Logo_->setDades(fila->value(QStringLiteral("Logo")).toByteArray());
    LogoReb_->setDades(fila->value(QStringLiteral("LogoReb")).toByteArray());
    triarDadesEmpresa(fila->value(QStringLiteral("DadesEmpresa")));
    btClau_->setVisible(codi_ == estat().Empresa);
  }
  Entrada_[0]->setText(QString::number(codi_));
}

QVariantMap Empreses::fitxa() const {
  QVariantMap m;
  for (const CampEntrada& c : kCamps) {
    const QString text = textEmpresa(Entrada_[c.index]->text(), c.index == kEmail);
    if (c.index == kDigits)
      m.insert(QString::fromUtf8(c.camp), numeroInicial(text));
    else
      m.insert(QString::fromUtf8(c.camp), text.isEmpty() ? QVariant() : QVariant(text));
  }
  const QString notes = teNotes_->toPlainText();
  m.insert(QStringLiteral("Notes"), notes.isEmpty() ? QVariant() : QVariant(notes));
  m.insert(QStringLiteral("DadesEmpresa"),
           numeroInicial(dcDadesEmpresa_->currentText()) == 0 ? 0 : numeroInicial(Text1_->text()));
  m.insert(QStringLiteral("PreusIVA"), ckPIVA_->isChecked());
  const auto imatge = [](const QByteArray& b) {
    return b.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(b);
  };
  m.insert(QStringLiteral("Logo"), imatge(Logo_->dades()));
  m.insert(QStringLiteral("LogoReb"), imatge(LogoReb_->dades()));
  return m;
}

void Empreses::acceptar() {
  if (Entrada_[2]->text().trimmed().isEmpty()) {
    Missatge(QMessageBox::Information, kTitolComptabilitat,
             QStringLiteral("El nom de l'empresa no pot estar en blanc."), QMessageBox::Ok, this);
    Entrada_[2]->setFocus();
    return;
  }
  if (Entrada_[7]->text().trimmed().isEmpty()) Entrada_[7]->setText(Entrada_[2]->text());
  if (numeroInicial(Entrada_[kDigits]->text()) == 0)
    Entrada_[kDigits]->setText(QStringLiteral("7"));
  // A failed save keeps the window open with what was typed.
  if (DesarEmpresa()) accept();
}

bool Empreses::DesarEmpresa() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  int codi = codi_;
  ErrorDesar error;
  const bool ok =
      desarEmpresa(estat().BDFacturacio(), fitxa(), Afeg_, clauEsborrada_, &codi, &error);
  QApplication::restoreOverrideCursor();
  if (!ok) {
    Missatge(QMessageBox::Critical, kTitolComptabilitat,
             QStringLiteral("ERROR.\n\n(%1 : %2)").arg(error.numero, error.descripcio),
             QMessageBox::Ok, this);
    return false;
  }
  codi_ = codi;
  Entrada_[0]->setText(QString::number(codi_));
  Entrada_[kDigits]->setText(
      QString::number(digitsEmpresa(numeroInicial(Entrada_[kDigits]->text()))));
  clauEsborrada_ = false;
  return true;
}

void Empreses::esborrarClau() {
  clauEsborrada_ = true;
  Missatge(QMessageBox::Information, QStringLiteral("Tessimor"),
           QString::fromUtf8(
               "Per entrar el nou password s'haurà d'especificar l'empresa de treball de nou"),
           QMessageBox::Ok, this);
}

bool Empreses::carregarImatge(const QString& area, const QString& cami) {
  ImatgeEmpresa* destinacio = area == QLatin1String("Picture3") ? LogoReb_ : Logo_;
  QFile f(cami);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray dades = f.readAll();
  QPixmap p;
  if (!p.loadFromData(dades)) return false;
  destinacio->setDades(dades);
  return true;
}

void Empreses::triarImatge(ImatgeEmpresa* area) {
  const QString cami = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                    QStringLiteral("Bitmap de Windows (*.bmp)"));
  if (!cami.isEmpty()) carregarImatge(area->objectName(), cami);
}

namespace {
const bool kRegistrat = registrarFinestraRegistre(
    QStringLiteral("Empreses"), [](QWidget* pare) -> std::unique_ptr<FinestraRegistre> {
      return std::make_unique<Empreses>(pare ? pare : FinestraPrincipal());
    });
}  // namespace
