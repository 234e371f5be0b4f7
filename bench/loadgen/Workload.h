#pragma once

// The replay benchmarks' workload: lookups with one to three binds, ranges with aggregates and joins over
// ORDERS (rows) and CUSTOMERS (10,000), the same every time; optionally a little DML.
#include <QList>
#include <QString>
#include <QStringList>

namespace bench {

constexpr int kCustomers = 10000;

struct Statement {
    QString sql;          // with ? markers
    QStringList binds;    // numbers or texts, in marker order
    QStringList types;    // NUMBER or VARCHAR2
    QString cmd = QStringLiteral("select");
};

// count statements over a table of rows orders; every dmlEvery-th one (0: none) an UPDATE of one order.
QList<Statement> workload(int count, int rows, int dmlEvery = 0);
// The statement with its binds written in as literals.
QString literal(const Statement& s);

} // namespace bench
