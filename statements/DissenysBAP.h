#pragma once
#include "platform/reports/Informe.h"

// Layouts of bap.rpt (balance sheet) and bpg.rpt (profit and loss): the rows
// of Temporal (data file 1) of the company of the formula "Empresa", side by
// side in code order, under the company's name (Empreses of data file 0), the
// report's title and the subtitle "Titol". With "Negreta" 'S' the total rows
// print bold among the account rows.

namespace statements {

informes::ModelPagines dissenyBalanc(const informes::Informe& inf, bool situacio);

// Caption of a side of the statement ("A", "P", "D", "H"); other letters as given.
QString nomCostat(const QString& lletra);

// The rows of Temporal of `empresa`, in code order: a side's caption where the
// side changes, then each row indented by its level with its amounts
// ("Camp6", "Camp7", … one a column) in columns `ample` wide at `xImports`.
void filesBalanc(informes::Composicio& c, const informes::Informe& inf, int empresa,
                 const QList<double>& xImports, double ample, bool negreta, const QString& que);

// Trimmed name of the company of the formula "Empresa" (Empreses of data file 0).
QString nomEmpresaInforme(const informes::Informe& inf);

}  // namespace statements
