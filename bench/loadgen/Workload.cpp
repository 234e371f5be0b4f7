/*
 * Generates the list of statements with their binds, and can write a statement's binds into its
 * text as literals. Equal arguments give an equal list, because each call to workload starts a new
 * generator from the same seed. The statement number picks the query shape, and the generator
 * picks the values.
 */
#include "Workload.h"

namespace bench {
namespace {

// A fixed generator: the same workload every time.
struct Lcg {
    quint64 s = 20240101;
    // Uses the upper bits of the state, since the low bits of such a generator repeat after short
    // periods. The result lies in 0 to n - 1, and n must be above 0.
    qint64 next(qint64 n)
    {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return qint64((s >> 33) % quint64(n));
    }
};

} // namespace

QList<Statement> workload(int count, int rows, int dmlEvery)
{
    const QStringList regions{"NORTH", "SOUTH", "EAST", "WEST", "CENTRAL"};
    const QStringList states{"OPEN", "PAID", "SHIPPED", "CLOSED"};
    Lcg g;
    QList<Statement> out;
    for (int i = 1; i <= count; ++i) {
        // The number in the comment makes each statement text different, even where two statements
        // share a shape.
        const QString tag = QStringLiteral(" /* s%1 */").arg(i);
        // rows must be above 2000, or the range given to the generator is not positive.
        const qint64 from = 1 + g.next(rows - 2000);
        // Holds the upper end of the range, not its size. It is from + 200 to from + 1999, so with
        // from at most rows - 2000 it stays below rows.
        const QString width = QString::number(from + 200 + g.next(1800));
        // An UPDATE takes the place of the query due at that number: with dmlEvery 10, statement
        // 10 replaces a region join (10 % 6 = 4).
        if (dmlEvery > 0 && i % dmlEvery == 0) {
            out.append({"UPDATE ORDERS SET STATUS = ? WHERE ID = ?" + tag,
                        {states[g.next(4)], QString::number(1 + g.next(rows))}, {"VARCHAR2", "NUMBER"}, "update"});
            continue;
        }
        switch (i % 6) {
        case 0:
            out.append({"SELECT ID, CUST_ID, AMOUNT, ODATE, STATUS FROM ORDERS WHERE ID = ?" + tag,
                        {QString::number(1 + g.next(rows))}, {"NUMBER"}});
            break;
        case 1:
            out.append({"SELECT ID, AMOUNT, ODATE FROM ORDERS WHERE CUST_ID = ? AND STATUS = ? ORDER BY ODATE" + tag,
                        {QString::number(1 + g.next(kCustomers)), states[g.next(4)]}, {"NUMBER", "VARCHAR2"}});
            break;
        case 2:
            out.append({"SELECT COUNT(*), SUM(AMOUNT), MAX(AMOUNT) FROM ORDERS WHERE ID BETWEEN ? AND ?" + tag,
                        {QString::number(from), width}, {"NUMBER", "NUMBER"}});
            break;
        case 3:
            out.append({"SELECT STATUS, COUNT(*), AVG(AMOUNT) FROM ORDERS WHERE ID BETWEEN ? AND ? AND AMOUNT > ? "
                        "GROUP BY STATUS ORDER BY STATUS" + tag,
                        {QString::number(from), width, QString::number(g.next(500))}, {"NUMBER", "NUMBER", "NUMBER"}});
            break;
        case 4:
            out.append({"SELECT C.REGION, COUNT(*), SUM(O.AMOUNT) FROM ORDERS O JOIN CUSTOMERS C ON C.ID = O.CUST_ID "
                        "WHERE O.ID BETWEEN ? AND ? AND C.REGION = ? GROUP BY C.REGION" + tag,
                        {QString::number(from), width, regions[g.next(5)]}, {"NUMBER", "NUMBER", "VARCHAR2"}});
            break;
        default:
            out.append({"SELECT O.ID, O.AMOUNT, C.NAME FROM ORDERS O JOIN CUSTOMERS C ON C.ID = O.CUST_ID "
                        "WHERE O.CUST_ID = ? ORDER BY O.ID" + tag,
                        {QString::number(1 + g.next(kCustomers))}, {"NUMBER"}});
            break;
        }
    }
    return out;
}

QString literal(const Statement& s)
{
    QString out;
    int b = 0;
    for (const QChar c : s.sql) {
        // Each question mark takes the next bind, even one inside quotes, so the templates must
        // not contain any other. Numbers go in bare; texts are quoted with inner quotes doubled,
        // so O'NEIL becomes 'O''NEIL'.
        if (c == u'?') {
            const QString v = s.binds.value(b);
            out += s.types.value(b) == QLatin1String("NUMBER") ? v : u'\'' + QString(v).replace(u'\'', QStringLiteral("''")) + u'\'';
            ++b;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace bench
