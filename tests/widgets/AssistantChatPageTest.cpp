/*
 * Sends questions to the assistant's chat page, clicks codes, and checks the bubbles, signals and
 * reports that follow. A question shows as a bubble when sent; its answer comes later with
 * answer_added, so the tests wait for that signal. Codes in a message become links of the form
 * type:code, and a click asks for the code to be put into the form field focused last, with
 * on_code_filled() bringing back the outcome. HOME points to a temporary folder during each test,
 * and reports are expected there. The last test checks that reads asked for by a worker run on the
 * interface thread.
 */
#include "widgets/assistant/AssistantChatPage.h"
#include "widgets/assistant/ChatMarkup.h"
#include "widgets/assistant/ChatMessage.h"
#include "widgets/assistant/InterfaceThreadPracticeData.h"
#include "widgets/reports/ReportReadyBar.h"
#include "WidgetTestRegistry.h"

#include "store/Database.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QtTest>

#include <QThread>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace {

// The rich text expected for one code, which is filled in twice, as the link's target and as its
// shown text. Tests compare whole strings, so the style has to match the page's markup to the
// letter.
QString link(const char* scheme, const char* code)
{
    return QStringLiteral("<a href=\"%1:%2\" style=\"color: #E875A1; text-decoration: none;\">%2</a>")
        .arg(QLatin1String(scheme), QLatin1String(code));
}

// The bubbles' plain texts, oldest first.
QStringList bubble_texts(const AssistantChatPage& page)
{
    QStringList texts;
    // Layout items that are not bubbles are skipped: widget() is null for a spacer, and
    // qobject_cast passes a null on.
    for (int i = 0; i < page.ai_chat_layout()->count(); ++i)
        if (auto* bubble = qobject_cast<ChatMessage*>(page.ai_chat_layout()->itemAt(i)->widget()))
            texts << bubble->browser()->toPlainText();
    return texts;
}

// Replaces whatever is in the input, then sends a key event, so that the page's own handling of
// Return is what runs.
void type_and_press_return(AssistantChatPage& page, const QString& text)
{
    page.ai_input()->setPlainText(text);
    QTest::keyClick(page.ai_input(), Qt::Key_Return);
}

// Records the thread each read runs on; the postings read fails.
class ThreadRecordingData final : public PracticeData {
public:
    QThread* read_on = nullptr;
    void visit_recent_claims(int, const std::function<void(const Json&)>& visit) override
    {
        read_on = QThread::currentThread();
        visit(Json{{"id", "record_1"}});
    }
    Json query_recent_claims(int) override { return record(Json::array()); }
    Json query_by_icd10(const std::string&, int) override { return record(Json::array()); }
    Json query_by_cpt(const std::string&, int) override { return record(Json::array()); }
    Json query_by_patient_name(const std::string&) override { return record(Json::array()); }
    Json get_claim_statistics() override { return record(Json::object()); }
    // The text must reach the caller on the worker unchanged; the test compares it word for word.
    Json get_all_postings(const std::string&, int) override { throw std::runtime_error("postings.json is unreadable"); }
    Json get_ar_aging_data() override { return record(Json::object()); }
    double get_days_in_ar() override { return 0; }
    Json practice_details() override { return record(Json::object()); }

private:
    // Passes the value through, so that each read can note its thread in the same expression that
    // returns its result.
    Json record(Json value)
    {
        read_on = QThread::currentThread();
        return value;
    }
};

} // namespace

// Qt Test finds the tests as private slots through the meta-object, so a new test needs no other
// entry here. With Q_OBJECT in a .cpp file, the .moc include at the end is required.
class AssistantChatPageTest final : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init() before and cleanup() after each test, and for a test with data around
    // each row.
    void init()
    {
        m_old_home = qgetenv("HOME");
        qputenv("HOME", m_home.path().toUtf8());
    }
    void cleanup() { qputenv("HOME", m_old_home); }

    // Qt Test calls this before the test of the same name without _data, which then runs once for
    // each row.
    void markup_becomes_rich_text_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("rich");
        QTest::newRow("a name in angle brackets stays text") << "O'Brien <Jr>" << "O'Brien &lt;Jr&gt;";
        QTest::newRow("tags, ampersands and quotes are text")
            << "<img src=x onerror=alert(1)> & \"<script>\"" << "&lt;img src=x onerror=alert(1)&gt; &amp; &quot;&lt;script&gt;&quot;";
        // The typed tag is escaped, but its label E11 is still found as a code and linked; icd10:X
        // inside it is not.
        QTest::newRow("a link typed in a message is text")
            << "<a href=\"icd10:X\">E11</a>" << "&lt;a href=&quot;icd10:X&quot;&gt;" + link("icd10", "E11") + "&lt;/a&gt;";
        QTest::newRow("bold and line breaks") << "**Total:** 3\nnext" << "<b>Total:</b> 3<br>next";
        QTest::newRow("report headings at 16 px")
            << "**Report: Charges by Provider**" << "<span style=\"font-size: 16px;\"><b>Report: Charges by Provider</b></span>";
        QTest::newRow("placeholder X and seventh character linked whole")
            << "S82.90XA or T14.8XXA, S52.521D" << link("icd10", "S82.90XA") + " or " + link("icd10", "T14.8XXA") + ", " + link("icd10", "S52.521D");
        QTest::newRow("a code in bold") << "**E11.9**" << "<b>" + link("icd10", "E11.9") + "</b>";
        // E0601 starts like a diagnosis code, yet a letter with four digits and no dot is linked
        // as HCPCS.
        QTest::newRow("HCPCS is not a diagnosis") << "E0601" << link("hcpcs", "E0601");
        // The hyphen stays outside both links. In the next row the letter modifier LT stays plain
        // text, and only the code is linked.
        QTest::newRow("CPT with a modifier gives two links") << "27447-50" << link("cpt", "27447") + "-" + link("modifier", "50");
        QTest::newRow("CPT with a letter modifier links the code") << "27447-LT" << link("cpt", "27447") + "-LT";
        // 1234567 contains runs of five digits, the length of a CPT code, and none of them may be
        // linked.
        QTest::newRow("digits inside a longer number stay text") << "1234567 and 9.99" << "1234567 and 9.99";
        QTest::newRow("emoji and right-to-left text as typed") << "✓ שלום 🚑" << "✓ שלום 🚑";
        QTest::newRow("single asterisks and list hyphens as typed") << "*tip* - one" << "*tip* - one";
    }
    void markup_becomes_rich_text()
    {
        QFETCH(QString, text);
        QFETCH(QString, rich);
        QCOMPARE(ChatMarkup::to_rich_text(text), rich);
    }

    void a_link_click_reports_the_whole_code_and_its_type()
    {
        ChatMessage bubble(QStringLiteral("Try S82.90XA or 27447-50"), false);
        QSignalSpy clicked(&bubble, &ChatMessage::code_clicked);
        // The signal is emitted by hand in place of a mouse click, so the bubble needs no window.
        emit bubble.browser()->anchorClicked(QUrl(QStringLiteral("icd10:S82.90XA")));
        emit bubble.browser()->anchorClicked(QUrl(QStringLiteral("modifier:50")));
        // Without a colon there is no type to split off, so no signal follows and the count below
        // stays 2.
        emit bubble.browser()->anchorClicked(QUrl(QStringLiteral("nocolon")));
        QCOMPARE(clicked.count(), 2);
        // The code comes first and its type second, the reverse of their order in the link.
        QCOMPARE(clicked[0], (QVariantList{QStringLiteral("S82.90XA"), QStringLiteral("icd10")}));
        QCOMPARE(clicked[1], (QVariantList{QStringLiteral("50"), QStringLiteral("modifier")}));
        // A very long message still becomes one bubble.
        ChatMessage long_bubble(QString(100000, QLatin1Char('<')), true);
        QVERIFY(long_bubble.browser()->toPlainText().startsWith(QStringLiteral("<<<")));
    }

    // Each bubble is as tall as its text at the width it has (plus its 20 px), the bubbles 8 px
    // apart, also after the panel changes width: no gap under a short bubble, no text cut off.
    void bubbles_sit_at_their_own_height()
    {
        AssistantChatPage page(new ReportReadyBar);
        page.resize(460, 900);
        page.show();
        // Heights can be measured only after the window is shown and its layout has given the
        // bubbles their real widths.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page._add_ai_message(QStringLiteral("hi"), true);
        page._add_ai_message(QStringLiteral("ok"), false);
        // Each of the 60 letters is replaced by the phrase, which gives a text long enough to wrap
        // at all three widths.
        page._add_ai_message(QString(60, QLatin1Char('x')).replace(QLatin1Char('x'), QStringLiteral("modifier 25 ")), false);
        page._add_ai_message(QString(40, QLatin1Char('x')).replace(QLatin1Char('x'), QStringLiteral("a longer question ")),
                             true);
        // First narrower, then wider than at the start, so the bubbles have to grow and also
        // shrink again.
        for (const int width : {460, 300, 600}) {
            page.resize(width, 900);
            // Lets the layout act on the new width before anything is measured.
            QCoreApplication::processEvents();
            QList<ChatMessage*> bubbles;
            for (int i = 0; i < page.ai_chat_layout()->count(); ++i)
                if (auto* bubble = qobject_cast<ChatMessage*>(page.ai_chat_layout()->itemAt(i)->widget()))
                    bubbles << bubble;
            // The welcome and the four messages added above.
            QCOMPARE(bubbles.size(), 5);
            for (int i = 0; i < bubbles.size(); ++i) {
                QTextBrowser* browser = bubbles[i]->browser();
                // The browser lays its document out at the width it is shown at.
                const int text_height = static_cast<int>(std::ceil(browser->document()->size().height()));
                // One pixel of difference is allowed for rounding.
                QVERIFY2(std::abs(browser->height() - 20 - text_height) <= 1,
                         qPrintable(QStringLiteral("width %1, bubble %2: %3 px for %4 px of text")
                                        .arg(width).arg(i).arg(browser->height()).arg(text_height)));
                // QRect::bottom() is the last row inside the rectangle, hence the extra 1: after a
                // bubble at y 0 with height 40, bottom is 39, and the next one at 48 gives 48 - 39
                // - 1 = 8.
                if (i > 0)
                    QCOMPARE(bubbles[i]->y() - bubbles[i - 1]->geometry().bottom() - 1, 8);
            }
        }
    }

    void return_sends_and_shift_return_breaks_the_line()
    {
        AssistantChatPage page(new ReportReadyBar);
        QSignalSpy answers(&page, &AssistantChatPage::answer_added);
        // Spaces alone are not sent, so no bubble is added.
        type_and_press_return(page, QStringLiteral("   "));
        QCOMPARE(bubble_texts(page).size(), 1); // the welcome only
        page.ai_input()->setPlainText(QStringLiteral("modifier 25"));
        QTest::keyClick(page.ai_input(), Qt::Key_Return, Qt::ShiftModifier);
        QVERIFY(page.ai_input()->toPlainText().contains(QLatin1Char('\n')));
        QTest::keyClick(page.ai_input(), Qt::Key_Return);
        // The input is emptied at once, not when the answer arrives.
        QVERIFY(page.ai_input()->toPlainText().isEmpty());
        QTRY_COMPARE(answers.count(), 1);
        const QStringList texts = bubble_texts(page);
        QCOMPARE(texts.size(), 3);
        // The line break typed with Shift is gone from the text that was sent.
        QCOMPARE(texts[1], QStringLiteral("modifier 25"));
        QVERIFY(texts[2].startsWith(QStringLiteral("Modifier 25")));
    }

    // A report answer runs while the page goes on: the input says the assistant is working, a
    // second question waits its turn, and the ready bar offers the report.
    void a_report_answer_offers_the_report_and_questions_wait_their_turn()
    {
        QTemporaryDir data;
        std::ifstream in(std::string(VERADESK_FIXTURES) + "/claim_form_saved.json");
        // The fixture is one claim's form data; it is wrapped here into a record as the store
        // keeps it.
        const Json claims = Json::array({Json{{"id", "record_a"}, {"templateId", "template_a"},
                                              {"name", "DOE, JANE A"}, {"createdAt", "2026-12-01T10:00:00"},
                                              {"data", Json::parse(in)}}});
        QFile file(QDir(data.path()).filePath(QStringLiteral("claims.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(claims.dump()));
        // Closing writes out what is still buffered, which has to happen before the store below
        // reads the file.
        file.close();
        // The page is given a pointer to this store, so the store is declared first and outlives
        // it.
        Database store(data.path());
        ReportReadyBar* bar = new ReportReadyBar;
        AssistantChatPage page(bar);
        page.set_database(&store);
        QSignalSpy answers(&page, &AssistantChatPage::answer_added);

        type_and_press_return(page, QStringLiteral("Charges by provider report"));
        // Sent without waiting for the first answer, so that this question has to queue.
        type_and_press_return(page, QStringLiteral("collection report"));
        QVERIFY(page.is_working());
        QCOMPARE(page.ai_input()->placeholderText(), QString::fromUtf8(AssistantChatPage::kWorkingPlaceholder));
        // Both reports have to be produced within this wait, so it is longer than Qt Test's usual
        // 5 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 2, 20000);
        QVERIFY(answers[0][0].toString().startsWith(QStringLiteral("**Report: Charges by Provider**")));
        QVERIFY(answers[1][0].toString().startsWith(QStringLiteral("**Collection Report**")));
        // The page is never shown in this test, so isVisible() would be false in any case;
        // isHidden() tells about the bar itself.
        QVERIFY(!bar->isHidden());
        QVERIFY(QFile::exists(bar->current_report_path()));
        QVERIFY(bar->current_report_path().startsWith(m_home.path()));
        // Waited for and not checked at once, as the page may still be finishing when the second
        // answer is signalled.
        QTRY_VERIFY(!page.is_working());
        QCOMPARE(page.ai_input()->placeholderText(), QString::fromUtf8(AssistantChatPage::kPlaceholder));
        const QStringList texts = bubble_texts(page);
        // The welcome, two questions and two answers.
        QCOMPARE(texts.size(), 5);
        // Questions show when sent; answers follow in the order asked.
        QCOMPARE(texts[1], QStringLiteral("Charges by provider report"));
        QCOMPARE(texts[2], QStringLiteral("collection report"));
        // The heading is 27 characters long, and its asterisks are gone because they became bold
        // type.
        QCOMPARE(texts[3].left(27), QStringLiteral("Report: Charges by Provider"));
        QVERIFY(texts[4].startsWith(QStringLiteral("Collection Report")));
    }

    void a_code_click_asks_for_the_focused_field_and_says_what_happened()
    {
        AssistantChatPage page(new ReportReadyBar);
        QList<QPair<QString, QString>> requests;
        bool has_field = true;
        // Plays the part of the form. The call is direct on the same thread, so the outcome is
        // back before _handle_code_click() returns and the last bubble can be checked at once.
        connect(&page, &AssistantChatPage::code_fill_requested, &page, [&](const QString& id, const QString& text) {
            requests.append({id, text});
            page.on_code_filled(id, text, has_field, has_field);
        });
        // No field has been focused yet, so the page shows a hint and requests nothing.
        page._handle_code_click(QStringLiteral("E11.9"), QStringLiteral("icd10"));
        QVERIFY(requests.isEmpty());
        QVERIFY(bubble_texts(page).last().startsWith(QStringLiteral("💡 Click on a field in the form first")));

        // This diagnosis line is a pair of cells. Although the second half, 2b, has the focus, E11
        // from before the dot goes to 2a and 9 to 2b.
        page.on_field_focused(QStringLiteral("page1_0_21_2b_diagnosis_line_2b"));
        page._handle_code_click(QStringLiteral("E11.9"), QStringLiteral("icd10"));
        QCOMPARE(requests, (QList<QPair<QString, QString>>{{"page1_0_21_2a_diagnosis_line_2a", "E11"},
                                                           {"page1_0_21_2b_diagnosis_line_2b", "9"}}));
        QCOMPARE(bubble_texts(page).last(), QStringLiteral("✓ Inserted E11.9 → E11 | 9"));

        requests.clear();
        // A field that is not half of such a pair takes the whole code, dot included, in one
        // request.
        page.on_field_focused(QStringLiteral("_21_dx_a"));
        page._handle_code_click(QStringLiteral("S82.90XA"), QStringLiteral("icd10"));
        QCOMPARE(requests, (QList<QPair<QString, QString>>{{"_21_dx_a", "S82.90XA"}}));
        QCOMPARE(bubble_texts(page).last(), QStringLiteral("✓ Inserted S82.90XA into field _21_dx_a"));

        // The lambda holds this by reference, so from here on the form reports that it has no such
        // field.
        has_field = false;
        page._handle_code_click(QStringLiteral("99214"), QStringLiteral("cpt"));
        QCOMPARE(bubble_texts(page).last(), QStringLiteral("⚠️ Could not find field _21_dx_a to insert the code."));

        // Clearing keeps the remembered field.
        page._clear_ai_chat();
        QCOMPARE(bubble_texts(page).size(), 1);
        QCOMPARE(page.focused_field_name().value_or(QString()), QStringLiteral("_21_dx_a"));
    }

    // An answer on a worker reads the store on the interface thread, and a failed read reaches
    // the worker as the error it was.
    void reads_from_a_worker_run_on_the_interface_thread()
    {
        // Lives on the interface thread and so ties the reads to that thread.
        QObject context;
        auto recording = std::make_unique<ThreadRecordingData>();
        // Stays valid after the move below, as data then owns the object; it must not be used once
        // data is gone.
        ThreadRecordingData* inner = recording.get();
        InterfaceThreadPracticeData data(std::move(recording), &context);
        std::string visited;
        QString error;
        QThread* worker = QThread::create([&] {
            data.visit_recent_claims(30, [&](const Json& claim) { visited = claim["id"].get<std::string>(); });
            // Caught inside the worker, because an exception that leaves a thread's function ends
            // the program.
            try {
                data.get_all_postings("payment", 90);
            } catch (const std::exception& e) {
                error = QString::fromUtf8(e.what());
            }
        });
        worker->start();
        // Keeps this thread's event loop running while it waits. A blocking wait would never end,
        // since the worker's reads need this very thread to carry them out.
        QTRY_VERIFY(worker->isFinished());
        // Destroying a QThread that still runs is fatal, so this comes after the wait. The values
        // the worker wrote are also read only from here on.
        delete worker;
        QCOMPARE(inner->read_on, QThread::currentThread());
        QCOMPARE(visited, std::string("record_1"));
        QCOMPARE(error, QStringLiteral("postings.json is unreadable"));
    }

private:
    // One folder for the whole test object: files that one test leaves under HOME are still there
    // for the next.
    QTemporaryDir m_home;
    QByteArray m_old_home;
};

REGISTER_WIDGET_TEST(AssistantChatPageTest)
#include "AssistantChatPageTest.moc"
