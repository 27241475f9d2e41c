/*
 * Holds the constant tables from which the demo rows are generated. Each function builds its list
 * once, on the first call, and hands out the same list by const reference afterwards. The
 * generator loops over the lists to write the master rows and draws from people and suppliers
 * again for the movements. Order matters as well as content: codes for groups, materials and
 * employees come from positions in these lists, and a changed length can shift the seeded random
 * draws that follow.
 */
#include "DemoCatalog.h"

namespace hostdb::demo {

// Family codes are tested by number elsewhere: 5 and 7 get products and a home warehouse of their
// own, and the companies list the codes they use. Renumbering a family here means changing those
// places too.
const QList<Family> &families()
{
    // Items carry no code of their own. The generator numbers them from 1001 in list order, so an
    // item inserted in the middle renumbers those after it. The unit also steers the quantities:
    // "UN" items move in smaller numbers on receipts and requisitions, and "KG" products can be
    // keyed by weight or by sack. The servico flag of families 8 and 9 keeps their items out of
    // stock.
    static const QList<Family> all = {
        {1, "Materiais Elétricos", false,
         {{"Cabos e Fios", {{"Cabo flexível 2,5 mm² azul", "M", 3.20}, {"Cabo flexível 6 mm² preto", "M", 7.90},
                            {"Fio rígido 1,5 mm² vermelho", "M", 1.90}}},
          {"Dispositivos de Proteção", {{"Disjuntor monopolar 20 A", "UN", 18.50}, {"Disjuntor tripolar 63 A", "UN", 112.00},
                                        {"Fusível NH 100 A", "UN", 24.90}}},
          {"Iluminação", {{"Lâmpada LED tubular 18 W", "UN", 19.90}, {"Refletor LED 100 W", "UN", 139.00},
                          {"Reator eletrônico 2x32 W", "UN", 44.50}}}}},
        {2, "Materiais Hidráulicos", false,
         {{"Tubos e Conexões", {{"Tubo PVC soldável 25 mm", "M", 6.40}, {"Joelho PVC 90° 25 mm", "UN", 1.20},
                                {"Luva PVC soldável 50 mm", "UN", 3.10}}},
          {"Registros e Válvulas", {{"Registro de gaveta 3/4\"", "UN", 58.00}, {"Válvula de retenção 1\"", "UN", 86.00}}}}},
        {3, "Ferramentas", false,
         {{"Ferramentas Manuais", {{"Chave de fenda 1/4 x 6\"", "UN", 14.90}, {"Alicate universal 8\"", "UN", 39.90},
                                   {"Martelo unha 27 mm", "UN", 42.00}}},
          {"Abrasivos", {{"Disco de corte 7\"", "UN", 9.80}, {"Lixa d'água grão 220", "UN", 2.30}}}}},
        {4, "EPI - Equipamentos de Proteção", false,
         {{"Proteção Individual", {{"Luva de vaqueta", "UN", 16.50}, {"Óculos de proteção incolor", "UN", 8.90},
                                   {"Capacete de segurança classe B", "UN", 29.00}, {"Protetor auricular tipo plug", "UN", 2.10},
                                   {"Bota de segurança com bico de aço", "UN", 119.00}}}}},
        {5, "Combustíveis e Lubrificantes", false,
         {{"Combustíveis", {{"Óleo diesel S10", "L", 6.10}, {"Gasolina comum", "L", 6.30}}},
          {"Lubrificantes", {{"Óleo lubrificante 15W40", "L", 24.00}, {"Graxa de lítio", "KG", 31.00}}}}},
        {6, "Material de Escritório", false,
         {{"Papelaria", {{"Papel sulfite A4 75 g/m²", "UN", 27.90}, {"Caneta esferográfica azul", "UN", 1.50},
                         {"Pasta suspensa marmorizada", "UN", 3.80}}}}},
        {7, "Insumos Agrícolas", false,
         {{"Fertilizantes", {{"Adubo NPK 04-14-08", "KG", 3.40}, {"Ureia agrícola", "KG", 3.90},
                             {"Calcário dolomítico", "KG", 0.35}}},
          {"Sementes e Rações", {{"Semente de milho híbrido", "KG", 38.00}, {"Ração bovina 22% proteína", "KG", 2.10}}}}},
        {8, "Serviços de Manutenção", true,
         {{"Manutenção Predial", {{"Serviço de pintura", "H", 65.00}, {"Serviço de alvenaria", "H", 58.00}}},
          {"Manutenção Industrial", {{"Usinagem de peças sob medida", "H", 140.00}, {"Manutenção elétrica industrial", "H", 95.00},
                                     {"Calibração de instrumentos", "UN", 280.00}}}}},
        {9, "Serviços Terceirizados", true,
         {{"Serviços Gerais", {{"Limpeza industrial", "H", 42.00}, {"Transporte de cargas", "H", 180.00},
                               {"Consultoria técnica", "H", 220.00}}}}},
    };
    return all;
}

// Codes follow the tree (child = parent code and one more digit), four levels deep in places.
const QList<CostObject> &costObjects()
{
    // A pai of 0 marks a top-level object. Each parent stands before its children and belongs to
    // the same company as they do, so rows can be inserted in list order. Every level must add
    // exactly one digit, because the dotted classification is made by splitting the code into
    // digits: 2211 becomes 2.2.1.1.
    static const QList<CostObject> all = {
        {1, 0, 1, "Administração"},
        {11, 1, 1, "Diretoria"},
        {12, 1, 1, "Financeiro"},
        {121, 12, 1, "Contas a Pagar"},
        {122, 12, 1, "Tesouraria"},
        {13, 1, 1, "Recursos Humanos"},
        {2, 0, 1, "Produção"},
        {21, 2, 1, "Usinagem"},
        {211, 21, 1, "Torno CNC 01"},
        {212, 21, 1, "Fresadora 02"},
        {213, 21, 1, "Centro de Usinagem 03"},
        {22, 2, 1, "Montagem"},
        {221, 22, 1, "Linha de Montagem A"},
        {2211, 221, 1, "Estação de Solda"},
        {2212, 221, 1, "Estação de Inspeção"},
        {222, 22, 1, "Linha de Montagem B"},
        {23, 2, 1, "Pintura"},
        {3, 0, 1, "Manutenção"},
        {31, 3, 1, "Manutenção Elétrica"},
        {32, 3, 1, "Manutenção Mecânica"},
        {321, 32, 1, "Frota de Veículos"},
        {322, 32, 1, "Empilhadeiras"},
        {33, 3, 1, "Manutenção Predial"},
        {4, 0, 2, "Agropecuária"},
        {41, 4, 2, "Fazenda Boa Esperança"},
        {411, 41, 2, "Talhão 01 - Milho"},
        {412, 41, 2, "Talhão 02 - Soja"},
        {413, 41, 2, "Confinamento"},
        {42, 4, 2, "Fábrica de Rações"},
        {421, 42, 2, "Moagem"},
        {422, 42, 2, "Ensacamento"},
        {5, 0, 3, "Obras"},
        {51, 5, 3, "Obra Residencial Atlântico"},
        {511, 51, 3, "Fundação"},
        {512, 51, 3, "Estrutura"},
        {513, 51, 3, "Acabamento"},
        {52, 5, 3, "Obra Galpão Industrial"},
        {521, 52, 3, "Terraplenagem"},
        {522, 52, 3, "Cobertura Metálica"},
        {53, 5, 3, "Canteiro Central"},
    };
    return all;
}

// Every company needs at least one person here with a username. The generator redraws until it
// finds one for the wanted company and would loop forever without a match.
const QList<Person> &people()
{
    // The employee code is the position in this list, starting at 1, so new people belong at the
    // end. The last entry has no username: it gets an employee row but no company access, and it
    // is never drawn as the user of a movement.
    static const QList<Person> all = {
        {"Ana Paula da Silva", "ANA.SILVA", 1},
        {"Bruno Henrique Costa", "BRUNO.COSTA", 1},
        {"Carlos Eduardo Souza", "CARLOS.SOUZA", 1},
        {"Daniela Ferreira Lima", "DANIELA.LIMA", 1},
        {"Eduardo Gonçalves", "EDUARDO.GONCALVES", 1},
        {"Fernanda Ribeiro", "FERNANDA.RIBEIRO", 1},
        {"Gustavo Almeida", "GUSTAVO.ALMEIDA", 1},
        {"Helena Martins", "HELENA.MARTINS", 2},
        {"Igor Nascimento", "IGOR.NASCIMENTO", 2},
        {"Juliana Araújo", "JULIANA.ARAUJO", 2},
        {"Leonardo Barbosa", "LEONARDO.BARBOSA", 2},
        {"Mariana Carvalho", "MARIANA.CARVALHO", 2},
        {"Natália Rocha", "NATALIA.ROCHA", 3},
        {"Otávio Mendes", "OTAVIO.MENDES", 3},
        {"Patrícia Dias", "PATRICIA.DIAS", 3},
        {"Rafael Teixeira", "RAFAEL.TEIXEIRA", 3},
        {"Sérgio Moreira", "SERGIO.MOREIRA", 3},
        {"Tatiane Cardoso", nullptr, 1},
    };
    return all;
}

// Receipt notes take a name from this list whatever the company, the category or the materials on
// the note, so a supplier's line of business need not match what it delivers.
const QList<const char *> &suppliers()
{
    static const QList<const char *> all = {
        "Elétrica Paulista Comércio Ltda", "Hidrotec Materiais Hidráulicos", "Ferramentas Brasil S.A.",
        "Segurança Total EPI Ltda", "Distribuidora de Combustíveis Serra Azul", "Papelaria Central Ltda",
        "AgroSul Insumos Agrícolas", "Manutec Serviços Industriais", "Construsul Serviços Gerais",
    };
    return all;
}

} // namespace hostdb::demo
