#include "data/Esquema.h"

#include <QSqlQuery>
#include <array>
#include <cstddef>
#include <span>

#include "data/BaseDades.h"

namespace data {

namespace {

struct Taula {
  const char* nom;
  const char* ddl;
};

// Joins string constants at compile time, so that columns shared by several
// tables are written once.
template <std::size_t... N>
constexpr auto unir(const char (&... parts)[N]) {
  std::array<char, (N + ...) - sizeof...(N) + 1> r{};
  std::size_t i = 0;
  for (const char* p : {static_cast<const char*>(parts)...})
    while (*p) r[i++] = *p++;
  return r;
}

// ---------------------------------------------------------------------------
// Accounting database
// ---------------------------------------------------------------------------

const char kOpcions[] = R"(CREATE TABLE IF NOT EXISTS "Opcions" (
    "Empresa" INTEGER,
    "CentreCost" BOOLEAN,
    "BalançosAbreujats" BOOLEAN,
    "BalançosAmbCodis" BOOLEAN,
    "SaldosZeroBAP" BOOLEAN,
    "SaldosZeroBSS" BOOLEAN,
    "Acumulats" BOOLEAN,
    "Nivell1" BOOLEAN,
    "Nivell2" BOOLEAN,
    "Nivell3" BOOLEAN,
    "NivellSubcompte" BOOLEAN))";

const char kPGCinicial[] = R"(CREATE TABLE IF NOT EXISTS "PGCinicial" (
    "Codi" TEXT(12) COLLATE JET,
    "Titol" TEXT(50) COLLATE JET))";

// The columns of a structure after "Empresa". The structure templates hold
// them alone and in the same order: a company's structure is seeded from them
// by position.
constexpr char kColumnesEstructura[] = R"(
    "CodiBalanç" TEXT(9) COLLATE JET,
    "Nivell" INTEGER,
    "Descripcio" TEXT(100) COLLATE JET,
    "Compte" TEXT(4) COLLATE JET,
    "Formula" TEXT(255) COLLATE JET,
    "ActiuPassiu" TEXT(1) COLLATE JET,
    "Balanç" TEXT(2) COLLATE JET,
    "Tipus" INTEGER,
    "Duplicat" TEXT(1) COLLATE JET))";

constexpr auto kMPInicial =
    unir(R"(CREATE TABLE IF NOT EXISTS "MPInicial" ()", kColumnesEstructura);
constexpr auto kMPAbreujatInicial =
    unir(R"(CREATE TABLE IF NOT EXISTS "MPAbreujatInicial" ()", kColumnesEstructura);
constexpr auto kMP = unir(R"(CREATE TABLE IF NOT EXISTS "MP" (
    "Empresa" INTEGER,)",
                          kColumnesEstructura);
constexpr auto kMPAbreujat = unir(R"(CREATE TABLE IF NOT EXISTS "MPAbreujat" (
    "Empresa" INTEGER,)",
                                  kColumnesEstructura);

// Month m's pair is read by position: official debit at 4 + 2m, special debit
// at 30 + 2m (m = 0 for the opening), each credit one column further. A total
// column never holds Null.
const char kPla[] = R"(CREATE TABLE IF NOT EXISTS "Pla" (
    "Empresa" INTEGER,
    "AnyTreball" INTEGER,
    "Codi" TEXT(12) COLLATE JET,
    "Titol" TEXT(50) COLLATE JET,
    "SDOB" REAL NOT NULL DEFAULT 0, "SHOB" REAL NOT NULL DEFAULT 0,
    "SD01" REAL NOT NULL DEFAULT 0, "SH01" REAL NOT NULL DEFAULT 0,
    "SD02" REAL NOT NULL DEFAULT 0, "SH02" REAL NOT NULL DEFAULT 0,
    "SD03" REAL NOT NULL DEFAULT 0, "SH03" REAL NOT NULL DEFAULT 0,
    "SD04" REAL NOT NULL DEFAULT 0, "SH04" REAL NOT NULL DEFAULT 0,
    "SD05" REAL NOT NULL DEFAULT 0, "SH05" REAL NOT NULL DEFAULT 0,
    "SD06" REAL NOT NULL DEFAULT 0, "SH06" REAL NOT NULL DEFAULT 0,
    "SD07" REAL NOT NULL DEFAULT 0, "SH07" REAL NOT NULL DEFAULT 0,
    "SD08" REAL NOT NULL DEFAULT 0, "SH08" REAL NOT NULL DEFAULT 0,
    "SD09" REAL NOT NULL DEFAULT 0, "SH09" REAL NOT NULL DEFAULT 0,
    "SD10" REAL NOT NULL DEFAULT 0, "SH10" REAL NOT NULL DEFAULT 0,
    "SD11" REAL NOT NULL DEFAULT 0, "SH11" REAL NOT NULL DEFAULT 0,
    "SD12" REAL NOT NULL DEFAULT 0, "SH12" REAL NOT NULL DEFAULT 0,
    "NDOB" REAL NOT NULL DEFAULT 0, "NHOB" REAL NOT NULL DEFAULT 0,
    "ND01" REAL NOT NULL DEFAULT 0, "NH01" REAL NOT NULL DEFAULT 0,
    "ND02" REAL NOT NULL DEFAULT 0, "NH02" REAL NOT NULL DEFAULT 0,
    "ND03" REAL NOT NULL DEFAULT 0, "NH03" REAL NOT NULL DEFAULT 0,
    "ND04" REAL NOT NULL DEFAULT 0, "NH04" REAL NOT NULL DEFAULT 0,
    "ND05" REAL NOT NULL DEFAULT 0, "NH05" REAL NOT NULL DEFAULT 0,
    "ND06" REAL NOT NULL DEFAULT 0, "NH06" REAL NOT NULL DEFAULT 0,
    "ND07" REAL NOT NULL DEFAULT 0, "NH07" REAL NOT NULL DEFAULT 0,
    "ND08" REAL NOT NULL DEFAULT 0, "NH08" REAL NOT NULL DEFAULT 0,
    "ND09" REAL NOT NULL DEFAULT 0, "NH09" REAL NOT NULL DEFAULT 0,
    "ND10" REAL NOT NULL DEFAULT 0, "NH10" REAL NOT NULL DEFAULT 0,
    "ND11" REAL NOT NULL DEFAULT 0, "NH11" REAL NOT NULL DEFAULT 0,
    "ND12" REAL NOT NULL DEFAULT 0, "NH12" REAL NOT NULL DEFAULT 0))";

// Positions 0 to 4 are the line's key and are copied by position.
const char kApunts[] = R"(CREATE TABLE IF NOT EXISTS "Apunts" (
    "Empresa" INTEGER,
    "Assentament" INTEGER,
    "Apunt" INTEGER,
    "Esp" BOOLEAN,
    "AnyTreball" INTEGER,
    "Data" DATE,
    "Subcompte" TEXT(12) COLLATE JET,
    "Deure" REAL,
    "Haver" REAL,
    "Concepte" TEXT(30) COLLATE JET,
    "Contrapartida" TEXT(12) COLLATE JET,
    "Factura" INTEGER,
    "Document" TEXT(6) COLLATE JET,
    "Projecte" TEXT(10) COLLATE JET,
    "TipusAssentament" TEXT(1) COLLATE JET,
    "NumeroCC" INTEGER))";

// Positions 0 to 4 are the distribution row's key and are copied by position.
const char kAssCC[] = R"(CREATE TABLE IF NOT EXISTS "AssCC" (
    "Empresa" INTEGER,
    "NumeroCC" INTEGER,
    "Data" DATE,
    "Esp" BOOLEAN,
    "CentreCost" TEXT(10) COLLATE JET,
    "Subcompte" TEXT(12) COLLATE JET,
    "Tipus" TEXT(1) COLLATE JET,
    "Percentatge" REAL,
    "Import" REAL))";

// "Codi" is given by the database and never reused.
const char kConceptes[] = R"(CREATE TABLE IF NOT EXISTS "Conceptes" (
    "Codi" INTEGER PRIMARY KEY AUTOINCREMENT,
    "Concepte" TEXT(30) COLLATE JET))";

const char kDepartaments[] = R"(CREATE TABLE IF NOT EXISTS "Departaments" (
    "Empresa" INTEGER,
    "Codi" TEXT(3) COLLATE JET,
    "Departament" TEXT(30) COLLATE JET))";

const char kProjectes[] = R"(CREATE TABLE IF NOT EXISTS "Projectes" (
    "Empresa" INTEGER,
    "Projecte" TEXT(10) COLLATE JET,
    "Descripcio" TEXT(30) COLLATE JET,
    "PDespeses" REAL,
    "PIngressos" REAL,
    "Pressupost" REAL,
    "Tipus" TEXT(1) COLLATE JET))";

const char kCentresCost[] = R"(CREATE TABLE IF NOT EXISTS "Centres Cost" (
    "Empresa" INTEGER,
    "CentreCost" TEXT(10) COLLATE JET,
    "Nom" TEXT(50) COLLATE JET,
    "DataAlta" DATE,
    "DataBaixa" DATE,
    "Estat" TEXT(10) COLLATE JET))";

const char kPatrons[] = R"(CREATE TABLE IF NOT EXISTS "Patrons" (
    "Patro" INTEGER,
    "Descripcio" TEXT(30) COLLATE JET,
    "Apunt" INTEGER,
    "Subcompte" TEXT(12) COLLATE JET,
    "Deure" REAL,
    "Haver" REAL,
    "Concepte" TEXT(30) COLLATE JET,
    "Document" TEXT(6) COLLATE JET,
    "Projecte" TEXT(10) COLLATE JET))";

// The engine this table was designed for refuses a text longer than its field
// and an empty name; a save that breaks either must fail, so the checks stand
// in for the field sizes. No key: names are kept apart by the save itself.
const char kPlantillesLlistats[] = R"(CREATE TABLE IF NOT EXISTS "Plantilles Llistats" (
    "Empresa" INTEGER,
    "Nom" TEXT(50) COLLATE JET CHECK (length("Nom") BETWEEN 1 AND 50),
    "Descripcio" TEXT COLLATE JET,
    "Agrupament1" TEXT(50) COLLATE JET CHECK (length("Agrupament1") <= 50),
    "Agrupament2" TEXT(50) COLLATE JET CHECK (length("Agrupament2") <= 50),
    "Agrupament3" TEXT(50) COLLATE JET CHECK (length("Agrupament3") <= 50),
    "Agrupament4" TEXT(50) COLLATE JET CHECK (length("Agrupament4") <= 50),
    "Agrupament5" TEXT(50) COLLATE JET CHECK (length("Agrupament5") <= 50),
    "Parametre1" TEXT(50) COLLATE JET CHECK (length("Parametre1") <= 50),
    "Parametre2" TEXT(50) COLLATE JET CHECK (length("Parametre2") <= 50),
    "Parametre3" TEXT(50) COLLATE JET CHECK (length("Parametre3") <= 50),
    "Parametre4" TEXT(50) COLLATE JET CHECK (length("Parametre4") <= 50),
    "Parametre5" TEXT(50) COLLATE JET CHECK (length("Parametre5") <= 50),
    "Totals1" TEXT(50) COLLATE JET CHECK (length("Totals1") <= 50),
    "Totals2" TEXT(50) COLLATE JET CHECK (length("Totals2") <= 50),
    "Totals3" TEXT(50) COLLATE JET CHECK (length("Totals3") <= 50),
    "Totals4" TEXT(50) COLLATE JET CHECK (length("Totals4") <= 50),
    "Totals5" TEXT(50) COLLATE JET CHECK (length("Totals5") <= 50),
    "Totals6" TEXT(50) COLLATE JET CHECK (length("Totals6") <= 50),
    "Totals7" TEXT(50) COLLATE JET CHECK (length("Totals7") <= 50),
    "Totals8" TEXT(50) COLLATE JET CHECK (length("Totals8") <= 50),
    "PerAgrupament" BOOLEAN,
    "SQL" TEXT COLLATE JET,
    "Parametres" BOOLEAN))";

const Taula kTaulesComptabilitat[] = {
    {"Opcions", kOpcions},
    {"PGCinicial", kPGCinicial},
    {"MPInicial", kMPInicial.data()},
    {"MPAbreujatInicial", kMPAbreujatInicial.data()},
    {"MP", kMP.data()},
    {"MPAbreujat", kMPAbreujat.data()},
    {"Pla", kPla},
    {"Apunts", kApunts},
    {"AssCC", kAssCC},
    {"Conceptes", kConceptes},
    {"Departaments", kDepartaments},
    {"Projectes", kProjectes},
    {"Centres Cost", kCentresCost},
    {"Patrons", kPatrons},
    {"Plantilles Llistats", kPlantillesLlistats},
};

// Unique only where every writer keeps the identity; the distributions may
// legitimately repeat a centre within one line (codes typed in different case
// are upper-cased when copied), and a cost-centre code is stored as typed.
const char* const kIndexosComptabilitat[] = {
    R"(CREATE UNIQUE INDEX IF NOT EXISTS "ixOpcions" ON "Opcions" ("Empresa"))",
    R"(CREATE INDEX IF NOT EXISTS "ixMP" ON "MP" ("Empresa", "CodiBalanç"))",
    R"(CREATE INDEX IF NOT EXISTS "ixMPAbreujat" ON "MPAbreujat" ("Empresa", "CodiBalanç"))",
    R"(CREATE UNIQUE INDEX IF NOT EXISTS "ixPla" ON "Pla" ("Empresa", "AnyTreball", "Codi"))",
    R"(CREATE UNIQUE INDEX IF NOT EXISTS "ixApunts"
       ON "Apunts" ("Empresa", "AnyTreball", "Esp", "Assentament", "Apunt"))",
    // Subaccount and date order, holding what the trial balance and the
    // statements sum, so that they read the index alone; it replaces the
    // narrower index of earlier books.
    R"(CREATE INDEX IF NOT EXISTS "ixApuntsSubcompteImports" ON "Apunts"
       ("Empresa", "Subcompte", "Data", "Esp", "TipusAssentament", "Deure", "Haver"))",
    R"(DROP INDEX IF EXISTS "ixApuntsSubcompte")",
    // The journal window's latest date and opening-date check, and the
    // look for an opening, closing or regularisation entry of a series.
    R"(CREATE INDEX IF NOT EXISTS "ixApuntsData" ON "Apunts" ("Empresa", "AnyTreball", "Data"))",
    R"(CREATE INDEX IF NOT EXISTS "ixApuntsTipus"
       ON "Apunts" ("Empresa", "AnyTreball", "Esp", "TipusAssentament"))",
    R"(CREATE INDEX IF NOT EXISTS "ixAssCC" ON "AssCC" ("Empresa", "NumeroCC"))",
    R"(CREATE INDEX IF NOT EXISTS "ixAssCCCentre" ON "AssCC" ("Empresa", "CentreCost", "Data"))",
    R"(CREATE INDEX IF NOT EXISTS "ixConceptes" ON "Conceptes" ("Concepte"))",
    R"(CREATE UNIQUE INDEX IF NOT EXISTS "ixDepartaments" ON "Departaments" ("Empresa", "Codi"))",
    R"(CREATE UNIQUE INDEX IF NOT EXISTS "ixProjectes" ON "Projectes" ("Empresa", "Projecte"))",
    R"(CREATE INDEX IF NOT EXISTS "ixCentresCost" ON "Centres Cost" ("Empresa", "CentreCost"))",
    R"(CREATE UNIQUE INDEX IF NOT EXISTS "ixPatrons" ON "Patrons" ("Patro", "Apunt"))",
};

// ---------------------------------------------------------------------------
// Invoicing database
// ---------------------------------------------------------------------------

const char kEmpreses[] = R"(CREATE TABLE IF NOT EXISTS "Empreses" (
    "Empresa" INTEGER,
    "Nom" TEXT(50) COLLATE JET,
    "NomComercial" TEXT(50) COLLATE JET,
    "NIF" TEXT(12) COLLATE JET,
    "Adreça" TEXT(50) COLLATE JET,
    "Població" TEXT COLLATE JET,
    "Província" TEXT(20) COLLATE JET,
    "CodiPostal" TEXT(5) COLLATE JET,
    "Telèfon" TEXT(15) COLLATE JET,
    "Telèfon2" TEXT(15) COLLATE JET,
    "FAX" TEXT(15) COLLATE JET,
    "Mòbil" TEXT(15) COLLATE JET,
    "Email" TEXT(50) COLLATE JET,
    "Notes" TEXT COLLATE JET,
    "CodiBanc" TEXT(4) COLLATE JET,
    "CodiSucursal" TEXT(4) COLLATE JET,
    "DigitControl" TEXT(2) COLLATE JET,
    "CompteCorrent" TEXT(15) COLLATE JET,
    "DígitsComptabilitat" INTEGER DEFAULT 7,
    "DadesEmpresa" INTEGER,
    "PreusIVA" BOOLEAN DEFAULT 0,
    "Logo" BLOB,
    "LogoReb" BLOB,
    "Password" TEXT(32) COLLATE JET,
    "TipusMoneda" TEXT COLLATE JET))";

const char kMoneda[] = R"(CREATE TABLE IF NOT EXISTS "Moneda" (
    "MonedaTreball" TEXT(6) COLLATE JET,
    "DecimalsTreball" INTEGER,
    "Valor" REAL,
    "MonedaRef" TEXT(6) COLLATE JET,
    "DecimalsRef" INTEGER,
    "ValorRef" REAL))";

// Position 1 is the customer number: the subaccount code read as a number (up
// to 12 digits, hence 64-bit).
const char kClients[] = R"(CREATE TABLE IF NOT EXISTS "Clients" (
    "Empresa" INTEGER,
    "CodiDeClient" INTEGER,
    "Nom" TEXT(50) COLLATE JET,
    "nif" TEXT(12) COLLATE JET,
    "adreça" TEXT(50) COLLATE JET,
    "població" TEXT(50) COLLATE JET,
    "codipostal" TEXT(5) COLLATE JET,
    "Província" TEXT(20) COLLATE JET,
    "FormaPagament" TEXT(14) COLLATE JET,
    "%Descompte" INTEGER,
    "%PagAvançat" INTEGER,
    "CodiBanc" TEXT(4) COLLATE JET,
    "CodiSucursal" TEXT(4) COLLATE JET,
    "CompteCorrent" TEXT(10) COLLATE JET,
    "DigitControl" TEXT(2) COLLATE JET,
    "NomComercial" TEXT(50) COLLATE JET,
    "Pais" TEXT COLLATE JET,
    "NomDeContacte" TEXT COLLATE JET,
    "CàrrecContacte" TEXT COLLATE JET,
    "Telèfon" TEXT(15) COLLATE JET,
    "Fax" TEXT(15) COLLATE JET,
    "Email" TEXT(50) COLLATE JET,
    "Notes" TEXT COLLATE JET,
    "CòpiesFactura" INTEGER,
    "TarifaPreus" INTEGER,
    "AlbaransAmbPreus" BOOLEAN,
    "RecàrrecEquivalència" BOOLEAN,
    "ImpNota" BOOLEAN,
    "ImpMonRef" BOOLEAN,
    "Transportista" TEXT COLLATE JET,
    "NomEntrega" TEXT COLLATE JET,
    "AdreçaEntrega" TEXT COLLATE JET,
    "PoblacioEntrega" TEXT COLLATE JET,
    "ProvinciaEntrega" TEXT COLLATE JET,
    "CodiPostalEntrega" TEXT COLLATE JET,
    "Telèfon1" TEXT COLLATE JET,
    "Portàtil" TEXT COLLATE JET))";

const char kProveidors[] = R"(CREATE TABLE IF NOT EXISTS "Proveïdors" (
    "Empresa" INTEGER,
    "CodiDeProveïdor" INTEGER,
    "Nom" TEXT(50) COLLATE JET,
    "nif" TEXT(12) COLLATE JET,
    "adreça" TEXT(50) COLLATE JET,
    "població" TEXT(50) COLLATE JET,
    "codipostal" TEXT(5) COLLATE JET,
    "Província" TEXT(20) COLLATE JET,
    "FormaPagament" TEXT(14) COLLATE JET,
    "%Descompte" INTEGER,
    "%PagAvançat" INTEGER,
    "NomComercial" TEXT(50) COLLATE JET,
    "Pais" TEXT COLLATE JET,
    "NomDeContacte" TEXT COLLATE JET,
    "CàrrecContacte" TEXT COLLATE JET,
    "Telèfon" TEXT(15) COLLATE JET,
    "Fax" TEXT(15) COLLATE JET,
    "Email" TEXT(50) COLLATE JET,
    "Notes" TEXT COLLATE JET,
    "Telèfon2" TEXT(15) COLLATE JET,
    "Mòbil" TEXT(15) COLLATE JET,
    "TarifaPreus" INTEGER))";

// Surcharge rates carry decimals (5,2 %): "%Reeq1" to "%Reeq3" hold the
// number, and whole rates stored in INTEGER columns read as before.
const char kHistoricFacturesClients[] = R"(CREATE TABLE IF NOT EXISTS "Històric Factures Clients" (
    "Empresa" INTEGER,
    "Factura" INTEGER,
    "Esp" BOOLEAN,
    "Data" DATE,
    "CodiDeClient" INTEGER,
    "BaseImposable1" REAL,
    "BaseImposable2" REAL,
    "BaseImposable3" REAL,
    "%IVA1" INTEGER,
    "%IVA2" INTEGER,
    "%IVA3" INTEGER,
    "%Reeq1" NUMERIC,
    "%Reeq2" NUMERIC,
    "%Reeq3" NUMERIC,
    "Recàrrec" BOOLEAN,
    "Retenció" REAL,
    "%Retenció" INTEGER,
    "ImportRetenció" REAL,
    "TotalFactura" REAL,
    "Cobrada" BOOLEAN,
    "TipusPagament" TEXT COLLATE JET,
    "Forma pagament" TEXT(14) COLLATE JET,
    "Concepte" TEXT COLLATE JET,
    "Comptabilitzada" BOOLEAN,
    "Notes" TEXT COLLATE JET,
    "%descompte" INTEGER,
    "%Pag Avançat" INTEGER))";

const char kHistoricFacturesProveidors[] =
    R"(CREATE TABLE IF NOT EXISTS "Històric Factures Proveïdors" (
    "Empresa" INTEGER,
    "Factura" INTEGER,
    "Data" DATE,
    "Referència" TEXT(10) COLLATE JET,
    "CodiDeProveïdor" INTEGER,
    "Esp" BOOLEAN,
    "BaseImposable1" REAL,
    "BaseImposable2" REAL,
    "BaseImposable3" REAL,
    "Concepte1" TEXT COLLATE JET,
    "Concepte2" TEXT COLLATE JET,
    "Concepte3" TEXT COLLATE JET,
    "Descompte1" REAL,
    "Descompte2" REAL,
    "Descompte3" REAL,
    "%IVA1" INTEGER,
    "%IVA2" INTEGER,
    "%IVA3" INTEGER,
    "ImportIVA1" REAL,
    "ImportIVA2" REAL,
    "ImportIVA3" REAL,
    "%Reeq1" NUMERIC,
    "%Reeq2" NUMERIC,
    "%Reeq3" NUMERIC,
    "ImportReeq1" REAL,
    "ImportReeq2" REAL,
    "ImportReeq3" REAL,
    "Retenció" REAL,
    "%Retenció" INTEGER,
    "ImportRetenció" REAL,
    "TotalFactura" REAL,
    "Pagada" BOOLEAN,
    "TipusPagament" TEXT COLLATE JET,
    "Forma pagament" TEXT(14) COLLATE JET,
    "Concepte Factura" TEXT COLLATE JET,
    "Comptabilitzada" BOOLEAN,
    "PagamentCompte" REAL,
    "%descompte" INTEGER,
    "%PagAvançat" INTEGER,
    "Inversions" TEXT COLLATE JET,
    "Notes" TEXT COLLATE JET))";

// Invoice lines; the supplier ones are kept by the invoicing program with the
// layout of the customer lines.
constexpr char kColumnesLiniesFactura[] = R"(
    "Empresa" INTEGER,
    "Esp" BOOLEAN,
    "Factura" INTEGER,
    "Data" DATE,
    "Albarà" INTEGER,
    "Línia" INTEGER,
    "Producte" TEXT COLLATE JET,
    "Descripció" TEXT COLLATE JET,
    "Quantitat" REAL,
    "Preu" REAL,
    "PreuIVA" REAL,
    "TotalLínia" REAL,
    "TipusIVA" INTEGER))";
constexpr auto kFactures =
    unir(R"(CREATE TABLE IF NOT EXISTS "Factures" ()", kColumnesLiniesFactura);
constexpr auto kFacturesP =
    unir(R"(CREATE TABLE IF NOT EXISTS "FacturesP" ()", kColumnesLiniesFactura);

const char kTipusIVA[] = R"(CREATE TABLE IF NOT EXISTS "Tipus IVA" (
    "TipusIVA" INTEGER,
    "%Iva" INTEGER,
    "%reeq" INTEGER))";

// The 19 columns in the order the invoice acceptance fills them; the history
// copy relies on it, and the scratch twin in Temporal.mdb is made from it.
const char kCartera[] = R"(CREATE TABLE IF NOT EXISTS "Cartera" (
    "Empresa" INTEGER,
    "Factura" INTEGER,
    "Esp" BOOLEAN,
    "DataFactura" DATE,
    "Venciment" INTEGER,
    "FacturaClient" BOOLEAN,
    "Codi" INTEGER,
    "DataVenciment" DATE,
    "ImportVenciment" REAL,
    "Cobrada/Pagada" BOOLEAN,
    "CompteCaixa" TEXT(12) COLLATE JET,
    "Descomptes" REAL,
    "CompteDemores" TEXT(12) COLLATE JET,
    "Comptabilitzat" BOOLEAN,
    "Descomptat" BOOLEAN,
    "DataRegistre" TEXT(8) COLLATE JET,
    "TipusPagament" TEXT COLLATE JET,
    "Remesa" TEXT COLLATE JET,
    "UltimaRemesa" BOOLEAN))";

// The first three columns after "Empresa" identify an asset.
const char kAmortitzacions[] = R"(CREATE TABLE IF NOT EXISTS "Amortitzacions" (
    "Empresa" INTEGER,
    "Factura" TEXT COLLATE JET,
    "Data" DATE,
    "CodiDeProveïdor" INTEGER,
    "Anys" INTEGER,
    "Valor Cost" REAL,
    "%Amortització" REAL))";

// Tables of the invoicing program that this system only copies to history or
// deletes by company: the columns those operations name, with the leading
// columns after "Empresa" identifying a row.
const char kTelefons[] = R"(CREATE TABLE IF NOT EXISTS "Telefons" (
    "Empresa" INTEGER,
    "Telèfon" TEXT(15) COLLATE JET,
    "Nom" TEXT(50) COLLATE JET))";

const char kProductes[] = R"(CREATE TABLE IF NOT EXISTS "Productes" (
    "Empresa" INTEGER,
    "Producte" TEXT COLLATE JET,
    "Descripció" TEXT COLLATE JET))";

const char kFamilies[] = R"(CREATE TABLE IF NOT EXISTS "Famílies" (
    "Empresa" INTEGER,
    "Família" TEXT COLLATE JET,
    "Descripció" TEXT COLLATE JET))";

const char kSubfamilies[] = R"(CREATE TABLE IF NOT EXISTS "Subfamílies" (
    "Empresa" INTEGER,
    "Subfamília" TEXT COLLATE JET,
    "Família" TEXT COLLATE JET,
    "Descripció" TEXT COLLATE JET))";

const char kBancs[] = R"(CREATE TABLE IF NOT EXISTS "Bancs" (
    "CodiBanc" TEXT(4) COLLATE JET,
    "CodiSucursal" TEXT(4) COLLATE JET,
    "Nom" TEXT(50) COLLATE JET))";

const char kConceptesFactures[] = R"(CREATE TABLE IF NOT EXISTS "Conceptes Factures" (
    "Codi" INTEGER,
    "Concepte" TEXT COLLATE JET))";

const char kDadesGenerals[] = R"(CREATE TABLE IF NOT EXISTS "Dades Generals" (
    "Empresa" INTEGER))";

const char kCAlbarans[] = R"(CREATE TABLE IF NOT EXISTS "CAlbarans" (
    "Empresa" INTEGER,
    "Albarà" INTEGER,
    "Esp" BOOLEAN,
    "Data" DATE,
    "CodiDeClient" INTEGER,
    "Facturat" BOOLEAN))";

const char kLAlbarans[] = R"(CREATE TABLE IF NOT EXISTS "LAlbarans" (
    "Empresa" INTEGER,
    "Albarà" INTEGER,
    "Esp" BOOLEAN,
    "Línia" INTEGER,
    "Data" DATE))";

const char kCAlbaransP[] = R"(CREATE TABLE IF NOT EXISTS "CAlbaransP" (
    "Empresa" INTEGER,
    "Albarà" INTEGER,
    "Esp" BOOLEAN,
    "Data" DATE,
    "CodiDeProveïdor" INTEGER))";

const char kLAlbaransP[] = R"(CREATE TABLE IF NOT EXISTS "LAlbaransP" (
    "Empresa" INTEGER,
    "Albarà" INTEGER,
    "Esp" BOOLEAN,
    "Línia" INTEGER,
    "Data" DATE))";

const char kPressupostos[] = R"(CREATE TABLE IF NOT EXISTS "Pressupostos" (
    "Empresa" INTEGER,
    "Pressupost" INTEGER,
    "Data" DATE))";

const char kLPressupostos[] = R"(CREATE TABLE IF NOT EXISTS "LPressupostos" (
    "Empresa" INTEGER,
    "Pressupost" INTEGER,
    "Línia" INTEGER,
    "Data" DATE))";

const char kCapcaleraAutofactures[] = R"(CREATE TABLE IF NOT EXISTS "Capçalera Autofactures" (
    "Empresa" INTEGER,
    "Factura" INTEGER,
    "Data" DATE))";

const char kLiniesAutofactures[] = R"(CREATE TABLE IF NOT EXISTS "Linies Autofactures" (
    "Empresa" INTEGER,
    "Factura" INTEGER,
    "Línia" INTEGER,
    "Data" DATE))";

const Taula kTaulesFacturacio[] = {
    {"Empreses", kEmpreses},
    {"Moneda", kMoneda},
    {"Clients", kClients},
    {"Proveïdors", kProveidors},
    {"Històric Factures Clients", kHistoricFacturesClients},
    {"Històric Factures Proveïdors", kHistoricFacturesProveidors},
    {"Factures", kFactures.data()},
    {"FacturesP", kFacturesP.data()},
    {"Tipus IVA", kTipusIVA},
    {"Cartera", kCartera},
    {"Amortitzacions", kAmortitzacions},
    {"Telefons", kTelefons},
    {"Productes", kProductes},
    {"Famílies", kFamilies},
    {"Subfamílies", kSubfamilies},
    {"Bancs", kBancs},
    {"Conceptes Factures", kConceptesFactures},
    {"Dades Generals", kDadesGenerals},
    {"CAlbarans", kCAlbarans},
    {"LAlbarans", kLAlbarans},
    {"CAlbaransP", kCAlbaransP},
    {"LAlbaransP", kLAlbaransP},
    {"Pressupostos", kPressupostos},
    {"LPressupostos", kLPressupostos},
    {"Capçalera Autofactures", kCapcaleraAutofactures},
    {"Linies Autofactures", kLiniesAutofactures},
};

// The invoicing program owns these tables, so lookups get plain indexes; only
// the company and customer/supplier records and the VAT codes are identities
// this system itself keeps.
const char* const kIndexosFacturacio[] = {
    R"(CREATE UNIQUE INDEX IF NOT EXISTS "ixEmpreses" ON "Empreses" ("Empresa"))",
    R"(CREATE UNIQUE INDEX IF NOT EXISTS "ixClients" ON "Clients" ("Empresa", "CodiDeClient"))",
    R"(CREATE UNIQUE INDEX IF NOT EXISTS "ixProveidors"
       ON "Proveïdors" ("Empresa", "CodiDeProveïdor"))",
    R"(CREATE INDEX IF NOT EXISTS "ixHistoricFacturesClients"
       ON "Històric Factures Clients" ("Empresa", "Factura", "Data"))",
    R"(CREATE INDEX IF NOT EXISTS "ixHistoricFacturesProveidors"
       ON "Històric Factures Proveïdors" ("Empresa", "Factura", "Data"))",
    R"(CREATE INDEX IF NOT EXISTS "ixFactures" ON "Factures" ("Empresa", "Factura", "Data"))",
    R"(CREATE INDEX IF NOT EXISTS "ixFacturesP" ON "FacturesP" ("Empresa", "Factura", "Data"))",
    R"(CREATE UNIQUE INDEX IF NOT EXISTS "ixTipusIVA" ON "Tipus IVA" ("TipusIVA"))",
    R"(CREATE INDEX IF NOT EXISTS "ixCartera" ON "Cartera" ("Empresa", "Factura", "DataFactura"))",
    R"(CREATE INDEX IF NOT EXISTS "ixAmortitzacions" ON "Amortitzacions" ("Empresa", "Data"))",
};

// ---------------------------------------------------------------------------
// Scratch database Temporal.mdb
// ---------------------------------------------------------------------------

const char kTemporal[] = R"(CREATE TABLE IF NOT EXISTS "Temporal" (
    "Empresa" INTEGER,
    "Camp1" TEXT COLLATE JET, "Camp2" TEXT COLLATE JET, "Camp3" TEXT COLLATE JET,
    "Camp4" TEXT COLLATE JET, "Camp5" TEXT COLLATE JET, "Camp6" TEXT COLLATE JET,
    "Camp7" TEXT COLLATE JET, "Camp8" TEXT COLLATE JET, "Camp9" TEXT COLLATE JET,
    "Camp10" TEXT COLLATE JET, "Camp11" TEXT COLLATE JET, "Camp12" TEXT COLLATE JET,
    "Camp13" TEXT COLLATE JET, "Camp14" TEXT COLLATE JET, "Camp15" TEXT COLLATE JET,
    "Camp16" TEXT COLLATE JET))";

// Distributions of the entry being edited; no series column, the entry has one.
const char kAssCCTemporal[] = R"(CREATE TABLE IF NOT EXISTS "AssCC" (
    "Empresa" INTEGER,
    "NumeroCC" INTEGER,
    "Data" DATE,
    "CentreCost" TEXT(10) COLLATE JET,
    "Subcompte" TEXT(12) COLLATE JET,
    "Tipus" TEXT(1) COLLATE JET,
    "Percentatge" REAL,
    "Import" REAL))";

const Taula kTaulesTemporal[] = {
    {"Temporal", kTemporal},
    {"AssCC", kAssCCTemporal},
    // The selected due items, with the columns of the invoicing database's Cartera.
    {"Cartera", kCartera},
};

// ---------------------------------------------------------------------------

bool crearEsquema(QSqlDatabase db, std::span<const Taula> taules,
                  std::span<const char* const> indexos, QString* error) {
  if (!db.isOpen()) {
    if (error) *error = QStringLiteral("La base de dades no és oberta");
    return false;
  }
  Transaccio tr(db);
  if (!tr.ok()) {
    if (error) *error = tr.error();
    return false;
  }
  for (const Taula& t : taules) {
    if (!executar(db, QString::fromUtf8(t.ddl), {}, error)) return false;
  }
  for (const char* ddl : indexos) {
    if (!executar(db, QString::fromUtf8(ddl), {}, error)) return false;
  }
  return tr.commit(error);
}

QStringList noms(std::span<const Taula> taules) {
  QStringList r;
  r.reserve(static_cast<qsizetype>(taules.size()));
  for (const Taula& t : taules) r << QString::fromUtf8(t.nom);
  return r;
}

}  // namespace

bool crearEsquemaComptabilitat(QSqlDatabase db, QString* error) {
  return crearEsquema(db, kTaulesComptabilitat, kIndexosComptabilitat, error);
}

bool crearEsquemaFacturacio(QSqlDatabase db, QString* error) {
  return crearEsquema(db, kTaulesFacturacio, kIndexosFacturacio, error);
}

bool crearEsquemaTemporal(QSqlDatabase db, QString* error) {
  return crearEsquema(db, kTaulesTemporal, {}, error);
}

QStringList taulesComptabilitat() { return noms(kTaulesComptabilitat); }
QStringList taulesFacturacio() { return noms(kTaulesFacturacio); }
QStringList taulesTemporal() { return noms(kTaulesTemporal); }

QStringList columnesDe(QSqlDatabase db, const QString& taula) {
  QStringList r;
  QSqlQuery q(db);
  q.setForwardOnly(true);
  // The table-valued form of the pragma takes the name as a bound value.
  if (!q.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"))) return r;
  q.addBindValue(taula);
  if (!q.exec()) return r;
  while (q.next()) r << q.value(0).toString();
  return r;
}

}  // namespace data
