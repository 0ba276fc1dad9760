#include "widgets/browser/DatabaseView.h"
#include "widgets/common/QtUserDialogs.h"
#include "widgets/form/PDFFormView.h"
#include "widgets/main/MainWindow.h"
#include "ScriptedDialogs.h"
#include "WidgetTestRegistry.h"

#include "store/Database.h"
#include "store/Settings.h"
#include "store/StoreTransfer.h"

#include <QApplication>
#include <QTextDocument>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// A name as an import may bring it: markup that would make the confirmation show another name.
const char* const kHostile = "<b>EVIL</b><br><font color=red size=7>INJECTED</font>";

// Every label under `root` that shows the name shows it as text: plain, or markup of our own
// that quotes it escaped. Answers how many labels showed it.
int expect_shown_as_text(QWidget* root, const char* screen)
{
    int showing = 0;
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (!label->text().contains(QStringLiteral("EVIL")))
            continue;
        ++showing;
        const bool plain = label->textFormat() == Qt::PlainText ||
            (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text()));
        const bool escaped = !label->text().contains(QLatin1String("<b>EVIL"));
        if (!plain && !escaped)
            qWarning("%s: %s renders as markup", screen, qPrintable(label->text()));
        [&] { QVERIFY2(plain || escaped, screen); }();
    }
    for (QWidget* widget : root->findChildren<QWidget*>())
        [&] { QVERIFY2(!widget->toolTip().contains(QLatin1String("<b>EVIL")), screen); }();
    return showing;
}

} // namespace

// The screens that show a patient's or a claim's name, walked with a hostile name.
class HostileNameTest final : public QObject {
    Q_OBJECT
private slots:
    void every_screen_shows_the_name_as_text()
    {
        ScriptedDialogs dialogs;
        QTemporaryDir dir;
        auto db = std::make_unique<Database>(dir.filePath(QStringLiteral("data")));
        Settings settings(dir.filePath(QStringLiteral("settings")));
        // Through an import, as such a name arrives.
        StoreTransfer::Contents incoming;
        incoming.templates.push_back(Json{{"id", "template_evil"}, {"name", kHostile}, {"pdfPath", "CMS1500_form.pdf"},
                                          {"fields", Json::array()}});
        incoming.records.push_back(
            Json{{"id", "record_evil"}, {"templateId", "template_evil"}, {"name", kHostile}, {"data", Json::object()}});
        std::string error;
        QVERIFY(StoreTransfer::import_into(*db, incoming, &error));
        MainWindow window(db.get(), &settings);
        window.resize(1200, 800);
        window.show();

        // The browser, the patient expanded.
        window.show_database_view();
        window.database_view()->set_expanded_template_id(QStringLiteral("template_evil"));
        window.database_view()->refresh();
        QCoreApplication::processEvents();
        QVERIFY(expect_shown_as_text(window.database_view(), "browser") > 0);

        // The claim on the form, its patient named above it.
        emit window.database_view()->record_selected(QStringLiteral("record_evil"));
        QCoreApplication::processEvents();
        QCOMPARE(window.current_page(), MainWindow::kFormPage);
        QVERIFY(expect_shown_as_text(window.form_view(), "form") > 0);
        expect_shown_as_text(&window, "main window");

        // "Confirm Delete" quotes the name as it is.
        window.show_database_view();
        window.database_view()->refresh();
        QCoreApplication::processEvents();
        auto* trash = window.database_view()->findChild<QPushButton*>(QStringLiteral("deletePatientButton"));
        QVERIFY(trash);
        trash->click(); // answered No: nothing is deleted
        QTRY_VERIFY(!dialogs.shown.isEmpty());
        QVERIFY(!dialogs.shown.isEmpty());
        QCOMPARE(dialogs.shown.last().title, QStringLiteral("Confirm Delete"));
        QVERIFY(dialogs.shown.last().text.contains(QString::fromUtf8(kHostile)));
        QCOMPARE(db->get_templates().size(), std::size_t(1));
    }

    // The dialogs themselves: a message, a question and a choice show their text as text.
    void message_boxes_show_text_as_text()
    {
        const QString text = QStringLiteral("Delete patient '%1'?").arg(QString::fromUtf8(kHostile));
        for (int kind = 0; kind < 3; ++kind) {
            Qt::TextFormat format = Qt::AutoText;
            QString shown;
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box)
                    return;
                format = box->textFormat();
                shown = box->text();
                box->reject();
                box->done(0);
            });
            QtUserDialogs dialogs;
            if (kind == 0)
                dialogs.message(nullptr, UserDialogs::Icon::Warning, QStringLiteral("Confirm Delete"), text);
            else if (kind == 1)
                dialogs.question(nullptr, QStringLiteral("Confirm Delete"), text, false);
            else
                dialogs.choose(nullptr, QStringLiteral("Confirm Delete"), text, {QStringLiteral("Delete")});
            QCOMPARE(format, Qt::PlainText);
            QCOMPARE(shown, text);
        }
    }
};

REGISTER_WIDGET_TEST(HostileNameTest)
#include "HostileNameTest.moc"
