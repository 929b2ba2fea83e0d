#pragma once
#include <QColor>
#include <QCursor>
#include <QGuiApplication>
#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

// Keeps the mouse pointer as an hourglass while it lives.
class Rellotge {
 public:
  Rellotge() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Rellotge() { QGuiApplication::restoreOverrideCursor(); }
  Rellotge(const Rellotge&) = delete;
  Rellotge& operator=(const Rellotge&) = delete;
};

// Shared procedures of the common module.

// Opens both databases named by the working state, reads the working company
// and its options, sets menus, caption and background of the main window and,
// when a company is chosen, loads the currency and asks the company password.
// Returns false (after its message) when the databases could not be opened.
bool ObrirBasesDades();

// Closes every window but the main one.
void TancarFormularis();
// Closes every window but the main one and `excepte` (with the frame it sits
// in). False when one of them refused to close.
bool TancarAltresFormularis(const QWidget* excepte);

// Loads the row of Moneda into the working state; a table without rows
// changes nothing. False (with the reason) when the table cannot be read.
bool CarregarMoneda(QString* error = nullptr);

// Title of an account of the working company and year, "" when it does not exist.
QString TitolCompte(const QString& codi);

// Gives a window the three configured colours.
void AplicarColors(QWidget* finestra);

// The main window, or null when it does not exist (tests of single windows).
QWidget* FinestraPrincipal();

// Shows a child window in the main window's MDI area (a top-level window when
// there is no main window), centred 800 twips above the centre.
void MostrarFilla(QWidget* finestra);

// The open child window whose caption is `titol`, or null.
QWidget* FinestraOberta(const QString& titol);

// Shows or clears the special-mode mark "ESP" in the status bar.
void MarcaModeEspecial(bool especial);

// Shows the password window of the working company modally. False when it
// was left with "Sortir" (the company is then given up).
bool DemanarClau();

// ---- Beyond the shared procedures: what the shell offers the windows -------

// Sizes and offsets given in twips, at 15 twips a pixel.
constexpr int pixels(int twips) { return twips / 15; }

// The width a window needs for its caption to show whole in its frame, with
// the frame's icon and buttons.
int AmpladaTitol(const QWidget* finestra);

// A colour number, 0x00BBGGRR or a system colour 0x80000000 + index, as a
// colour of the palette. False for a number that is no colour.
bool colorWindows(uint32_t numero, QColor* color);

// Gives a control its design background or text colour by number. The number
// is kept with the control, so that AplicarColors recognises the design
// colours as the numbers they were given (a system colour included).
void PosarColorFons(QWidget* control, uint32_t numero);
void PosarColorLletra(QWidget* control, uint32_t numero);
// The colour numbers a control shows now: the number given, or else the
// palette's colour as 0x00BBGGRR.
uint32_t ColorFonsDe(const QWidget* control);
uint32_t ColorLletraDe(const QWidget* control);

// Caption and background of the main window for the working company, year
// and history flag.
void PosarTitolIFons();

// Loads <data folder>/fons.img as the main window's background picture; the
// built-in picture stays when the file is missing or holds no picture.
void CarregarFons();

// Enables or disables "&Centres de Cost" and "&Resums per Centres de Cost".
void HabilitarCentresCost(bool actiu);

// The working company looked up in Empreses, as the main window does each time
// it becomes active: updates the currency name, the subaccount length and the
// master-data company, and tells what it found.
enum class EmpresaActiva { Trobada, NoActiva, SenseEmpreses, Error };
EmpresaActiva ComprovarEmpresaActiva();

// Tests: replaces the modal password step of ObrirBasesDades (the answer is
// what DemanarClau would return). An empty function restores the window.
void setPasClau(std::function<bool()> pas);

// A window shown with MostrarFilla belongs to the shell from then on and is
// deleted when it closes. One that places itself (in its showEvent) is not
// centred when it carries this property set to true.
inline constexpr char kPosicioPropia[] = "posicioPropia";
