#pragma once

#include <QString>

namespace report {

// The SELECTs the report screen's searches hand to the lookup dialogs. The codes that narrow them
// (family, group, company) are written into the text, since a lookup binds nothing but its own
// search word; they are always the screen's own numbers, rendered here, never typed text.
namespace SearchStatements {

// A code written into a statement: the number as a whole number in plain digits.
QString integer(double value);

// The cost objects the session's database user answers for: "Código", "Descrição".
QString objetoCusto();
// The materials, narrowed by family and group unless they are 0: "Código", "Material", by name.
QString material(double familia, double grupo);
// The warehouses of the companies the user may see, of one company unless it is 0: "Código",
// "Descrição" and the active flag ATIVO, last, by name.
QString almoxarifado(double empresa);
// The families and the row 0 "<Todos>": "Código", "Descrição", by code.
QString familia();
// The groups of one family (none for 0) and the row 0 "<Todos>": "Código", "Descrição", by code.
QString grupo(double familia);

} // namespace SearchStatements

} // namespace report
