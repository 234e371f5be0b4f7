#include "grid/FlexView.h"
#include "grid/frmGrid.h"
#include "grid/mdGrid.h"
#include "MessageTrap.h"
#include "QtPrint.h"
#include "TestEnv.h"
#include "db/OdbcConnection.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// What the view shows: header texts and the cells of every row, as the model hands them to the painter.
QStringList shownRow(const grid::FlexView* v, int viewRow)
{
    const QAbstractItemModel* m = v->model();
    QStringList out;
    for (int c = 0; c < m->columnCount(); ++c) {
        out << (viewRow < 0 ? m->headerData(c, Qt::Horizontal, Qt::DisplayRole)
                            : m->data(m->index(viewRow, c), Qt::DisplayRole)).toString();
    }
    return out;
}

void click(grid::FlexView* v, int viewRow, int col)
{
    const QPoint at = v->visualRect(v->model()->index(viewRow, col)).center();
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, at, v->viewport()->mapToGlobal(at), Qt::LeftButton,
                      t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(v->viewport(), &e);
    }
}

} // namespace

// A statement run through the window on a real ODBC connection (SQLite driver), read back from the view.
TEST(frmGridOdbc, ShowsASqliteResult)
{
    test::ScopedGlobals sg;
    test::MessageTrap msgs;
    auto cn = std::make_shared<db::OdbcConnection>();
    ASSERT_TRUE(cn->open(QStringLiteral("Driver=SQLite3;Database=%1;").arg(sg.path("grid.db"))))
        << qPrintable(cn->errDescription());
    for (const char* sql : {"CREATE TABLE EMP (EMPNO INTEGER, ENAME VARCHAR(20), DNAME VARCHAR(30), SAL INTEGER)",
                            "INSERT INTO EMP VALUES (7369, 'SMITH', '연구부', 800)",
                            "INSERT INTO EMP VALUES (7499, 'ALLEN', NULL, 1600)",
                            "INSERT INTO EMP VALUES (7839, '김철수', '경영지원팀', 5000000)"})
        ASSERT_TRUE(cn->execute(QString::fromUtf8(sql))) << sql << ": " << qPrintable(cn->errDescription());
    sg.cn().objInfo = cn;

    frmGrid* w = mdGrid::f_NewGridForm();
    w->lblRunSQL->setText(QStringLiteral("SELECT EMPNO, ENAME, DNAME, SAL FROM EMP ORDER BY EMPNO"));
    w->lblMode->setText(QStringLiteral("OBJINFO::SCOTT.EMP"));
    w->cmdReRun_Click();
    w->show();
    QApplication::processEvents();

    EXPECT_TRUE(msgs.texts.isEmpty()) << qPrintable(msgs.texts.join('\n'));
    EXPECT_TRUE(cn->errors().isEmpty());
    EXPECT_TRUE(w->cmdReRun->isEnabled());
    grid::FlexView* v = w->fgGridOut;
    EXPECT_EQ(shownRow(v, -1), QStringList({"", "EMPNO", "ENAME", "DNAME", "SAL"}));
    EXPECT_EQ(v->model()->rowCount(), 3);
    EXPECT_EQ(shownRow(v, 0), QStringList({"1", "7369", "SMITH", "연구부", "800"}));
    EXPECT_EQ(shownRow(v, 1), QStringList({"2", "7499", "ALLEN", "", "1600"}));   // NULL shows empty
    EXPECT_EQ(shownRow(v, 2), QStringList({"3", "7839", "김철수", "경영지원팀", "5000000"}));
    EXPECT_EQ(w->grid()->rows(), 4);

    // A click puts the field and its value in the status bar; numbers get thousands separators.
    click(v, 2, 4);
    EXPECT_EQ(w->statusText(), " SAL : 5,000,000");
    click(v, 2, 3);
    EXPECT_EQ(w->statusText(), " DNAME : 경영지원팀");
    click(v, 1, 3);
    EXPECT_EQ(w->statusText(), " DNAME : ");

    // Run again on the same connection: the same rows, nothing doubled.
    w->cmdReRun_Click();
    EXPECT_EQ(v->model()->rowCount(), 3);
    EXPECT_EQ(shownRow(v, 2), QStringList({"3", "7839", "김철수", "경영지원팀", "5000000"}));
    delete w;
}
