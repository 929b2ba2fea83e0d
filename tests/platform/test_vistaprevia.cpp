/*
 * Runs the preview window over registered layouts: a landscape one shared with the report tests, a
 * portrait one, and one that throws after its rows. A test loads the fixture's report with
 * carregar, which signals after the first page and goes on composing, and then queries the window.
 * The counter liniesApaisades shows how far composing had got at a given moment. Without an
 * installed printer imprimir opens the same window modally, so two tests queue the closing action
 * before they call it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "platform/reports/Informe.h"
#include "platform/reports/VistaPrevia.h"
#include "tests/platform/DissenyApaisat.h"
#include "tests/support/Finestres.h"
#include "tests/support/Fixtures.h"

using namespace informes;

namespace {

using tessimor::test::liniesApaisades;

// A few lines on a portrait sheet.
const bool registratVertical =
    registrarDisseny(QStringLiteral("vertical.rpt"), [](const Informe&) -> ModelPagines {
      Composicio c(QSizeF(210.0, 297.0));
      for (int i = 1; i <= 5; ++i) c.fila({{c.esquerra(), 40}}, {QString::number(i)});
      return c.acabar();
    });

// The same pages, then a failure to read the rest of its data.
const bool registratFallat =
    registrarDisseny(QStringLiteral("fallat.rpt"), [](const Informe& inf) -> ModelPagines {
      // Rows that filled a page before the throw have already been handed on, so this layout shows
      // how pages delivered early are taken back when the data fails.
      Composicio c(QSizeF(297.0, 210.0));
      const int linies = inf.formula(QStringLiteral("Linies")).toInt();
      for (int i = 1; i <= linies; ++i) c.fila({{c.esquerra(), 40}}, {QString::number(i)});
      throw ErrorInforme{QStringLiteral("No s'han pogut llegir les dades.")};
    });

// Kept at namespace scope, because a Qt message handler is a plain function and cannot carry the
// list itself.
QStringList avisos;

// Refused connections and layout warnings fail the test that caused them.
void anotarAvisos(QtMsgType tipus, const QMessageLogContext&, const QString& text) {
  // Debug and info messages are ignored, and other text counts if it mentions connect or Layout.
  // Nothing is passed on to the previous handler.
  if (tipus != QtDebugMsg && tipus != QtInfoMsg &&
      (text.contains(QLatin1String("connect")) || text.contains(QLatin1String("Layout"))))
    avisos << text;
}

class VistaPreviaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tessimor::test::assegurarAplicacio();
    ASSERT_TRUE(tessimor::test::kApaisat);
    avisos.clear();
    anterior_ = qInstallMessageHandler(anotarAvisos);
    inf_.setFitxer(QStringLiteral("apaisat.rpt"));
    inf_.setFormula(0, QStringLiteral("Linies=400"));
    liniesApaisades = 0;
  }
  void TearDown() override {
    qInstallMessageHandler(anterior_);
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(QLatin1Char(10)).toStdString();
  }

  Informe inf_;
  // Stays null if SetUp stops at its assertion; TearDown still runs then, and installing null
  // brings back Qt's default handler.
  QtMessageHandler anterior_ = nullptr;
};

}  // namespace

TEST_F(VistaPreviaTest, MostraLaPrimeraPaginaAbansDeTenirLesAltres) {
  const ModelPagines senceres = inf_.paginar();
  ASSERT_GE(senceres.size(), 8);
  liniesApaisades = 0;

  VistaPrevia vista;
  qsizetype paginesAlMostrar = -1;
  int liniesAlMostrar = -1;
  bool visible = false;
  QObject::connect(&vista, &VistaPrevia::primeraPaginaMostrada, [&] {
    paginesAlMostrar = vista.nombrePagines();
    liniesAlMostrar = liniesApaisades;
    visible = vista.isVisible();
  });
  vista.carregar(inf_);
  // The signal fires inside carregar, so these values are those of the moment page one appeared:
  // one page, and fewer than 100 of the 400 lines laid out.
  EXPECT_EQ(paginesAlMostrar, 1);
  EXPECT_TRUE(visible);
  EXPECT_LT(liniesAlMostrar, 100);
  ASSERT_TRUE(vista.complet());
  ASSERT_EQ(vista.nombrePagines(), senceres.size());

  // Every page reads back as laid out, on its own sheet.
  for (int i = 0; i < senceres.size(); ++i) {
    EXPECT_EQ(vista.pagina(i).files(), senceres.at(i).files()) << i;
    EXPECT_EQ(vista.pagina(i).mida, QSizeF(297.0, 210.0)) << i;
  }
  // Navigation and zoom.
  vista.anarA(3);
  EXPECT_EQ(vista.paginaActual(), 3);
  // Out-of-range pages are clamped: 1000 goes to the last, -5 to the first. Zoom is capped
  // likewise.
  vista.anarA(1000);
  EXPECT_EQ(vista.paginaActual(), senceres.size() - 1);
  vista.anarA(-5);
  EXPECT_EQ(vista.paginaActual(), 0);
  vista.setZoom(100);
  EXPECT_LE(vista.zoom(), 4.0);
  vista.close();
}

TEST_F(VistaPreviaTest, TancarLaFinestraAturaLaComposicio) {
  VistaPrevia vista;
  // Rejecting from the signal closes the window while carregar is still composing. Composition
  // must stop there, with one page kept and most of the 400 lines not laid out.
  QObject::connect(&vista, &VistaPrevia::primeraPaginaMostrada, &vista, &QDialog::reject);
  vista.carregar(inf_);
  EXPECT_EQ(vista.nombrePagines(), 1);
  EXPECT_LT(liniesApaisades, 100);
  EXPECT_FALSE(vista.isVisible());
}

TEST_F(VistaPreviaTest, UnaImpressioFallidaEsDiuILaFinestraSegueix) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  VistaPrevia vista;
  vista.carregar(inf_);
  ASSERT_TRUE(vista.complet());

  QPrinter dolenta(QPrinter::HighResolution);
  dolenta.setOutputFormat(QPrinter::PdfFormat);
  // The folders no/existeix are not created, so the PDF cannot be opened for writing. The failure
  // leaves its text in estat, and the later good print has to clear it.
  dolenta.setOutputFileName(dir.filePath(QStringLiteral("no/existeix/informe.pdf")));
  EXPECT_FALSE(vista.imprimirA(dolenta));
  EXPECT_FALSE(vista.estat().isEmpty());

  vista.anarA(2);
  EXPECT_EQ(vista.paginaActual(), 2);
  QPrinter bona(QPrinter::HighResolution);
  bona.setOutputFormat(QPrinter::PdfFormat);
  const QString cami = dir.filePath(QStringLiteral("informe.pdf"));
  bona.setOutputFileName(cami);
  EXPECT_TRUE(vista.imprimirA(bona));
  EXPECT_TRUE(vista.estat().isEmpty());
  QFile f(cami);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray pdf = f.readAll();
  // Matches landscape A4 with or without decimals, such as 0 0 842 595. One match per page shows
  // that the sheets kept their orientation.
  static const QRegularExpression apaisada(QStringLiteral(R"(/MediaBox\s*\[0 0 84\d\.?\d* 59\d)"));
  EXPECT_EQ(QString::fromLatin1(pdf).count(apaisada), vista.nombrePagines());
  vista.close();
}

TEST_F(VistaPreviaTest, SenseImpressoraImprimirObreLaVistaPrevia) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed";
  setSortida(Sortida::Impressora);
  bool vista = false;
  // Queued first because imprimir is expected to stay inside the modal window until it is closed;
  // rejecting the preview still counts as a print without error.
  tessimor::test::quanModal([&](QWidget* w) {
    auto* v = qobject_cast<VistaPrevia*>(w);
    vista = v && v->nombrePagines() >= 1;
    if (v) v->reject();
  });
  EXPECT_EQ(inf_.imprimir(), 0);
  setSortida(Sortida::Cap);
  EXPECT_TRUE(vista);
  EXPECT_GE(darreraImpressio().nombrePagines, 1);
}

TEST_F(VistaPreviaTest, UnDissenyQueFallaNoDeixaResALaVistaNiALaImpressora) {
  ASSERT_TRUE(registratFallat);
  inf_.setFitxer(QStringLiteral("fallat.rpt"));
  {
    VistaPrevia vista;
    bool mostrada = false;
    QObject::connect(&vista, &VistaPrevia::primeraPaginaMostrada, [&] { mostrada = true; });
    EXPECT_FALSE(vista.carregar(inf_));
    EXPECT_TRUE(mostrada);  // the pages before the failure had begun to show
    EXPECT_EQ(inf_.error(), QStringLiteral("No s'han pogut llegir les dades."));
    // The pages shown before the error are withdrawn as well, and asking for page 0 of the empty
    // window gives an empty page.
    EXPECT_EQ(vista.nombrePagines(), 0);
    EXPECT_FALSE(vista.isVisible());
    EXPECT_EQ(vista.pagina(0).elements.size(), 0);
  }

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QPrinter pdf(QPrinter::HighResolution);
  pdf.setOutputFormat(QPrinter::PdfFormat);
  const QString cami = dir.filePath(QStringLiteral("fallat.pdf"));
  pdf.setOutputFileName(cami);
  // Failure code 3 goes with three traces: no file on disk, a page count of 0 and the error text
  // in the print record. The same QPrinter is used again at the end and must work.
  EXPECT_EQ(inf_.imprimirA(pdf), 3);
  EXPECT_FALSE(QFile::exists(cami));
  EXPECT_EQ(darreraImpressio().nombrePagines, 0);
  EXPECT_EQ(darreraImpressio().error, inf_.error());

  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    // No printer: the preview stands in, and is withdrawn with the failure.
    setSortida(Sortida::Impressora);
    EXPECT_EQ(inf_.imprimir(), 3);
    setSortida(Sortida::Cap);
    for (QWidget* w : QApplication::topLevelWidgets())
      EXPECT_FALSE(qobject_cast<VistaPrevia*>(w) && w->isVisible());
  }
  // The layout that reads its data prints again.
  inf_.setFitxer(QStringLiteral("apaisat.rpt"));
  EXPECT_EQ(inf_.imprimirA(pdf), 0);
  EXPECT_TRUE(inf_.error().isEmpty());
  EXPECT_TRUE(QFile::exists(cami));
}

TEST_F(VistaPreviaTest, ElFullSencerHiCapDAmpleDinsLaPantalla) {
  ASSERT_TRUE(registratVertical);
  for (const char* fitxer : {"apaisat.rpt", "vertical.rpt"}) {
    SCOPED_TRACE(fitxer);
    inf_.setFitxer(QString::fromLatin1(fitxer));
    VistaPrevia vista;
    ASSERT_TRUE(vista.carregar(inf_));
    ASSERT_TRUE(vista.isVisible());
    // Lets pending resize and layout events run, as the widths compared next are settled by them.
    QCoreApplication::processEvents();
    auto* area = vista.findChild<QScrollArea*>();
    ASSERT_TRUE(area && area->widget());
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    EXPECT_LE(area->widget()->width(), area->viewport()->width());
    vista.close();
  }
}

TEST_F(VistaPreviaTest, LaVistaDUnaFinestraDuElSeuTitol) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "a printer is installed";
  QMdiArea principal;
  auto* finestra = new QWidget;
  finestra->setWindowTitle(QStringLiteral("Llibre Diari"));
  auto* acceptar = new QPushButton(QStringLiteral("Acceptar"), finestra);
  principal.addSubWindow(finestra)->show();
  principal.show();
  principal.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
  // Keyboard focus needs an active window, hence the wait. The focused button lies inside the
  // subwindow, and the preview is to take the title of that window and not of the main area.
  acceptar->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), acceptar);

  setSortida(Sortida::Impressora);
  QString titol;
  tessimor::test::quanModal([&](QWidget* w) {
    titol = w->windowTitle();
    w->close();
  });
  EXPECT_EQ(inf_.imprimir(), 0);
  setSortida(Sortida::Cap);
  EXPECT_EQ(titol, QStringLiteral("Llibre Diari"));
}
