#pragma once

#include <QList>
#include <QString>

// The fixed master data of the demo: families, groups and materials, cost-object tree, people.
namespace hostdb::demo {

struct Item { const char *nome; const char *unidade; double preco; };
struct Group { const char *nome; QList<Item> itens; };
struct Family { int codigo; const char *nome; bool servico; QList<Group> grupos; };
struct CostObject { int codigo; int pai; int empresa; const char *descricao; };
struct Person { const char *nome; const char *username; int empresa; };

const QList<Family> &families();
const QList<CostObject> &costObjects();
const QList<Person> &people();
const QList<const char *> &suppliers();

} // namespace hostdb::demo
