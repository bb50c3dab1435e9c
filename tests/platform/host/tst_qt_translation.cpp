// Qt's own texts in the window's language, from Qt's translations folder (Debian's
// qt6-translations-l10n), for every widget of the application from then on.
#include "platform/host/QtTranslation.h"

#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

QString okButtonText()
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("title"), QStringLiteral("text"), QMessageBox::Ok);
    return box.button(QMessageBox::Ok)->text();
}

QString firstMenuEntry()
{
    QLineEdit edit;
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    return menu->actions().value(0)->text().section(u'\t', 0, 0);
}

int translators()
{
    return static_cast<int>(qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly).size());
}

} // namespace

class TestQtTranslation : public QObject {
    Q_OBJECT

private slots:
    // Before any other: the application starts with Qt's English texts.
    void aLanguageQtHasNotChangesNothing()
    {
        QVERIFY(!platform::installQtTranslation(QStringLiteral("xx_XX")));
        QCOMPARE(translators(), 0);
        QCOMPARE(okButtonText(), QStringLiteral("OK"));
    }

    void chineseForMessageBoxesAndMenus()
    {
        QVERIFY(platform::installQtTranslation(QStringLiteral("zh_CN")));
        QCOMPARE(okButtonText(), QStringLiteral("确定"));
        QCOMPARE(firstMenuEntry(), QStringLiteral("撤消(&U)"));
    }

    // The window installs it, and so does the box a start it cannot make shows.
    void aSecondInstallKeepsTheOne()
    {
        QVERIFY(platform::installQtTranslation(QStringLiteral("zh_CN")));
        QVERIFY(platform::installQtTranslation(QStringLiteral("zh_CN")));
        QCOMPARE(translators(), 1);
        QCOMPARE(okButtonText(), QStringLiteral("确定"));
    }
};

QTEST_MAIN(TestQtTranslation)
#include "tst_qt_translation.moc"
