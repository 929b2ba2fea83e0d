#pragma once
#include <QChar>
#include <QFile>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "shell/Estat.h"

// The data folder holds what the program writes: the settings file, the
// scratch database, the background picture. $TESSIMOR_DIR when set, else the
// per-user application data folder.
QString carpetaDades();            // made when missing, private to its user
QString camiCarpetaDades();        // the same path, not made
QString camiFitxerConfiguracio();  // <data folder>/Tessimor.Dat
QString camiTemporal();            // <data folder>/Temporal.mdb
QString camiFons();                // <data folder>/fons.img

// Opens Tessimor.Dat for reading and writing, creating it empty when missing,
// and notes a new handle number in FitxerConfig. Null when it cannot be opened.
std::unique_ptr<QFile> ObrirFitxerConfiguracio();

// Record 1 into RegistreConfig / RegistreConfig into record 1.
bool llegirRegistreConfig();
bool escriureRegistreConfig();
// Reads record 1, lets `canvi` change the image and writes it back, so that
// no writer loses fields that another one stored since.
bool modificarRegistreConfig(const std::function<void(RegistreConfiguracio&)>& canvi);

// Why a database path cannot be kept in the settings record (250 bytes of
// Windows-1252 text), "" when it can.
QString refusCamiConfiguracio(const QString& cami);

// The start-up reading: paths, history flag, company, year and colours of the
// working state from RegistreConfig.
void aplicarRegistreAlEstat();

// Colour values of the record: decimal text of a 32-bit colour number.
// System colours (0x80000000 + index) are written unsigned so that they fit
// ten characters; both the signed and the unsigned form are read.
QString textColor(uint32_t color);
bool llegirColor(const QString& text, uint32_t* color);
inline constexpr uint32_t kColorFonsPerDefecte = 0x00AC8D75u;
inline constexpr uint32_t kColorLletraPerDefecte = 0x8000000Eu;
inline constexpr uint32_t kColorResaltatPerDefecte = 0x0000FFFFu;

// The special-mode letter, a secret setting kept in a file of the data folder
// readable only by its owner. Null when it was never set.
QChar lletraModeEspecial();
bool desarLletraModeEspecial(QChar lletra);
