/*
 * Drives the claim form with mouse and key events and checks code completion: which inputs get a
 * completer, how its entries read, and that a chosen entry leaves just the code in the box and in
 * the saved claim. Codes go into the fixture's database first, then the form is loaded, and the
 * helpers click, type and choose through the canvas or the pop-up. Diagnosis codes need extra
 * checks because Box 21 spreads one code over two cells. The last test needs no form and calls the
 * text functions of CodeCompleter directly.
 */
#include "FormViewFixture.h"
#include "WidgetTestRegistry.h"

#include "widgets/form/CodeCompleter.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QGraphicsProxyWidget>
#include <QGraphicsView>
#include <QCompleter>

namespace {

const QString kLine1Procedure = QStringLiteral("page1_0_24d_1_procedures_services_or_supplies_cpt_hcpcs");
const QString kRow1Left = QStringLiteral(
    "page1_0_21_1a_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_1a");
const QString kRow1Right = QStringLiteral(
    "page1_0_21_1b_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_1b");

// A form with the practice's codes, shown, once the first input of the tab cycle has the focus.
void load_with_codes(FormViewFixture& f)
{
    // The codes come before load_form, since a form loaded without codes gives its inputs no
    // completer. Both CPT descriptions start with Office, so "off" leaves a real choice, and both
    // ICD10 codes carry a point at which Box 21 splits them.
    f.database->add_custom_code("99211", "Office visit for the evaluation of established patient", "CPT");
    f.database->add_custom_code("99213", "Office or other outpatient visit", "CPT");
    f.database->add_custom_code("M54.50", "Low back pain, unspecified", "ICD10");
    f.database->add_custom_code("E11.9", "Type 2 diabetes mellitus without complications", "ICD10");
    f.view->load_form(f.add_patient("Doe, John"));
    QVERIFY(f.show_active());
    QTRY_VERIFY(f.input(kCarrierName)->hasFocus());
}

// Clicks the middle of the input as it lies on the canvas and waits for the focus. It returns void
// because a failing QTest check leaves the function with a bare return. The input must sit in the
// scene through a proxy of its own, which supplies the position.
void click(FormViewFixture& f, QWidget* input)
{
    // Scrolling comes first: the click point is in viewport coordinates, and a box scrolled out of
    // sight would map to a point beyond the viewport.
    f.view->_scroll_to_widget(input);
    QGraphicsView* canvas = f.view->graphics_view();
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {},
                      canvas->mapFromScene(input->graphicsProxyWidget()->sceneBoundingRect().center()));
    QTRY_VERIFY(input->hasFocus());
}

// Keys as the clerk types them: to the canvas, or to the pop-up while it is up (it holds the
// keyboard and passes typing on to the input).
void type(FormViewFixture& f, QLineEdit* input, const QString& text)
{
    // The input needs a completer here, so the form must have been loaded with codes in the
    // database.
    QAbstractItemView* popup = input->completer()->popup();
    // The target is picked anew for each character, because the pop-up may open in the middle of
    // the text.
    for (const QChar c : text)
        QTest::keyClick(popup->isVisible() ? static_cast<QWidget*>(popup) : f.view->graphics_view(), c.toLatin1());
}

// Down moves from no selection to the first entry of the pop-up and Return accepts it. The wait
// comes first because the pop-up may appear only after the last typed key has been handled.
void choose_first_entry(QLineEdit* input)
{
    QAbstractItemView* popup = input->completer()->popup();
    QTRY_VERIFY(popup->isVisible());
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
}

} // namespace

// Completion of procedure and diagnosis codes from the practice's own code lists.
class PDFFormViewCompletionTest final : public QObject {
    Q_OBJECT

    static QStringList inputs_with_completer(const FormViewFixture& f)
    {
        QStringList ids;
        // The cast gives null for a widget that is no line edit, so check boxes drop out before
        // completer() is asked.
        for (const auto& [id, widget] : f.view->field_widgets())
            if (auto* input = qobject_cast<QLineEdit*>(widget); input && input->completer())
                ids << id;
        return ids;
    }

private slots:
    // Without codes the inputs must have no completer at all, rather than one with an empty list.
    void noCustomCodesNoPopup()
    {
        FormViewFixture f;
        f.view->load_form(f.add_patient("Doe, John"));
        QVERIFY(inputs_with_completer(f).isEmpty());
    }

    void procedureAndDiagnosisInputsOfferTheirLists()
    {
        FormViewFixture f;
        f.database->add_custom_code("99213", "Office or other outpatient visit", "CPT");
        f.database->add_custom_code("G0008", "Flu shot administration, OFFICE", "HCPCS");
        f.database->add_custom_code("E11.9", "Type 2 diabetes mellitus without complications", "ICD10");
        f.view->load_form(f.add_patient("Doe, John"));

        const QStringList ids = inputs_with_completer(f);
        // Six service lines with one procedure input each and four rows of two cells in Box 21: 6
        // + 8 = 14.
        QCOMPARE(ids.size(), 14);
        for (const QString& id : ids)
            QVERIFY2((id.contains("_24d_") && id.contains("cpt_hcpcs")) || id.startsWith("page1_0_21_"), qPrintable(id));

        QCompleter* procedures = f.input("page1_0_24d_3_procedures_services_or_supplies_cpt_hcpcs")->completer();
        // Matching ignores case and looks inside the entry: "off" hits Office in 99213 and OFFICE
        // at the end of G0008.
        procedures->setCompletionPrefix("off");
        QCOMPARE(procedures->completionCount(), 2);
        // The type in brackets belongs to the searched text, so typing it narrows the list to one
        // kind of code.
        procedures->setCompletionPrefix("[hcpcs]");
        QCOMPARE(procedures->completionCount(), 1);
        QCOMPARE(procedures->currentCompletion(), QString("[HCPCS] G0008 - Flu shot administration, OFFICE"));

        QLineEdit* diagnosis = f.input(
            "page1_0_21_2b_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_2b");
        QCompleter* codes = diagnosis->completer();
        codes->setCompletionPrefix("diab");
        QCOMPARE(codes->completionCount(), 1);
        // The description is cut after 40 characters, here in the middle of its last word, and
        // three dots follow.
        QCOMPARE(codes->currentCompletion(), QString("[ICD10] E11.9 - Type 2 diabetes mellitus without complic..."));
        // The completer's signal is emitted by hand in place of a choice in the pop-up, as the
        // form is not shown in this test.
        diagnosis->setText("diab");
        emit codes->activated(codes->currentCompletion());
        // Box 21 holds a code in the two cells of its row, split at the point.
        QTRY_COMPARE(diagnosis->text(), QString("9"));
        QCOMPARE(f.input("page1_0_21_2a_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_"
                         "by_line_2a")
                     ->text(),
                 QString("E11"));
    }

    // As the clerk does it: click into the input, type, pick an entry from the pop-up with the
    // keys. The input's own handler, connected on focus-in, writes the whole entry first.
    void choosingFromThePopupLeavesTheBareCode()
    {
        FormViewFixture f;
        // Of the two entries just 93000 contains "electro", so the first entry of the pop-up is
        // the wanted one.
        f.database->add_custom_code("99213", "Office or other outpatient visit", "CPT");
        f.database->add_custom_code("93000", "Electrocardiogram complete", "CPT");
        f.view->load_form(f.add_patient("Doe, John"));
        QVERIFY(f.show_active());

        QLineEdit* input = f.input("page1_0_24d_2_procedures_services_or_supplies_cpt_hcpcs");
        f.view->_scroll_to_widget(input);
        QGraphicsView* canvas = f.view->graphics_view();
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {},
                          canvas->mapFromScene(input->graphicsProxyWidget()->sceneBoundingRect().center()));
        QTRY_VERIFY(input->hasFocus());
        QAbstractItemView* popup = input->completer()->popup();
        // Once up, the pop-up holds the keyboard and passes the typing on to the input.
        for (const QChar c : QStringLiteral("electro"))
            QTest::keyClick(popup->isVisible() ? static_cast<QWidget*>(popup) : canvas, c.toLatin1());
        // Checked before the choice: the seven keys must have arrived in the input, whether the
        // canvas or the pop-up received them.
        QCOMPARE(input->text(), QString("electro"));
        QTRY_VERIFY(popup->isVisible());
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
        QTRY_COMPARE(input->text(), QString("93000"));
        // The pause lets pending events run before the text is read again, so a handler that
        // writes the whole entry late is caught too.
        QTest::qWait(50);
        QCOMPARE(input->text(), QString("93000"));
    }

    // Once a box has had the focus and lost it (tabbed through, or clicked away and back), a
    // chosen entry still leaves only its code, on the form and in the saved claim.
    void bareCodeAfterTheBoxWasFocusedBefore_data()
    {
        // The right column counts for Box 21 alone; the 24D rows leave it empty and it is not
        // compared. For "low" the entry is M54.50, which puts M54 in the left cell and 50 in the
        // right one.
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("tab_through");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::newRow("24D tabbed through") << kLine1Procedure << true << "off" << "99211" << QString();
        QTest::newRow("24D clicked away and back") << kLine1Procedure << false << "off" << "99211" << QString();
        QTest::newRow("21 clicked away and back") << kRow1Left << false << "low" << "M54" << "50";
        QTest::newRow("21 tabbed through") << kRow1Left << true << "diab" << "E11" << "9";
    }
    void bareCodeAfterTheBoxWasFocusedBefore()
    {
        QFETCH(QString, box);
        QFETCH(bool, tab_through);
        QFETCH(QString, typed);
        QFETCH(QString, left);
        QFETCH(QString, right);
        FormViewFixture f;
        ScriptedDialogs dialogs;
        load_with_codes(f);
        QLineEdit* input = f.input(box);
        click(f, input);
        if (tab_through) {
            QTest::keyClick(input, Qt::Key_Tab);
            QTRY_VERIFY(!input->hasFocus());
            // Sent to the widget that has the focus now, the neighbour reached by Tab, so that the
            // focus comes back to the box under test.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QTRY_VERIFY(input->hasFocus());
        } else {
            // Another box takes the focus in between, so the second click on the box is a fresh
            // focus-in.
            click(f, f.input("page1_0_5_patients_city"));
            click(f, input);
        }
        type(f, input, typed);
        choose_first_entry(input);
        QTRY_COMPARE(input->text(), left);
        QTest::qWait(50);
        QCOMPARE(input->text(), left);
        if (box == kRow1Left)
            QCOMPARE(f.input(kRow1Right)->text(), right);

        // No claim is open, so this adds one, and in the fresh database it is record 0. The stored
        // value must be the bare code as well, not the entry text.
        f.view->_update_record();
        const Json stored = f.database->get_records().at(0)["data"];
        QCOMPARE(stored[box.toStdString()], Json(left.toStdString()));
    }

    // The list keeps matching while the clerk types, and opens just below the box.
    void listFollowsTheTypingBelowTheBox()
    {
        FormViewFixture f;
        load_with_codes(f);
        QLineEdit* input = f.input(kRow1Left);
        // Mid-window, where the screen has room below the box.
        f.view->graphics_view()->centerOn(input->graphicsProxyWidget());
        click(f, input);
        QAbstractItemView* popup = input->completer()->popup();
        // Of the two ICD10 entries "p" fits both, through "pain" and "Type", while "pa" leaves
        // M54.50 alone. At least one match therefore remains at each letter.
        for (const QString& letter : {"p", "a", "i", "n"}) {
            type(f, input, letter);
            QTRY_VERIFY2(popup->isVisible(), qPrintable(input->text()));
            // Visible once is not enough: after the pause the pop-up must still be up, which rules
            // out one that flickers and closes.
            QTest::qWait(30);
            QVERIFY2(popup->isVisible(), qPrintable(input->text()));
            QVERIFY(input->completer()->completionCount() >= 1);
            QVERIFY(input->hasFocus());
        }
        QCOMPARE(input->text(), QString("pain"));
        QCOMPARE(input->completer()->currentCompletion(), QString("[ICD10] M54.50 - Low back pain, unspecified"));
        QGraphicsView* canvas = f.view->graphics_view();
        const QRectF box = input->graphicsProxyWidget()->sceneBoundingRect();
        // The lower left corner of the box goes from scene to viewport to screen coordinates,
        // because the geometry of the pop-up is in screen coordinates.
        const QPoint below = canvas->viewport()->mapToGlobal(canvas->mapFromScene(box.bottomLeft()));
        QCOMPARE(popup->geometry().topLeft(), below);
        QTest::keyClick(popup, Qt::Key_Escape);
        QTRY_VERIFY(!popup->isVisible());
    }

    // A whole code typed into a Box 21 cell goes into the two cells of its row.
    void typedCodeFillsBothCellsOfTheRow_data()
    {
        // The point itself is stored in neither cell. "S72.001" keeps its leading zeros since the
        // cells hold text, and "I10" has no point, so its right cell stays empty.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::newRow("with point") << "E11.9" << "E11" << "9";
        QTest::newRow("three decimals") << "S72.001" << "S72" << "001";
        QTest::newRow("category only") << "I10" << "I10" << "";
    }
    void typedCodeFillsBothCellsOfTheRow()
    {
        QFETCH(QString, typed);
        QFETCH(QString, left);
        QFETCH(QString, right);
        FormViewFixture f;
        f.view->load_form(f.add_patient("Doe, John"));
        QVERIFY(f.show_active());
        QTRY_VERIFY(f.input(kCarrierName)->hasFocus());
        click(f, f.input(kRow1Left));
        // No codes are loaded, so no pop-up can take the keyboard and the keys can go straight to
        // the focus widget.
        QTest::keyClicks(QApplication::focusWidget(), typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_VERIFY(f.input(kRow1Right)->hasFocus());
        QCOMPARE(f.input(kRow1Left)->text(), left);
        QCOMPARE(f.input(kRow1Right)->text(), right);
    }

    void entryTexts_data()
    {
        // The rows sit on both sides of the 40 character limit: 40 stay whole, 41 become the first
        // 40 plus three dots. An empty type drops the brackets, while a missing description still
        // leaves the separator.
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("entry");
        QTest::newRow("40 characters whole")
            << R"({"code":"A1","type":"CPT","description":"0123456789012345678901234567890123456789"})"
            << "[CPT] A1 - 0123456789012345678901234567890123456789";
        QTest::newRow("41 characters cut")
            << R"({"code":"A1","type":"CPT","description":"01234567890123456789012345678901234567890"})"
            << "[CPT] A1 - 0123456789012345678901234567890123456789...";
        QTest::newRow("no type") << R"({"code":"X9","type":"","description":"Own"})" << "X9 - Own";
        QTest::newRow("no description") << R"({"code":"X9","type":"CPT"})" << "[CPT] X9 - ";
    }
    void entryTexts()
    {
        QFETCH(QString, json);
        QFETCH(QString, entry);
        const Json code = Json::parse(json.toStdString());
        QCOMPARE(CodeCompleter::display_text(code), entry);
        // An item with an empty code yields no entry, so the list of two gives one text.
        QCOMPARE(CodeCompleter::entries(Json::array({code, {{"code", ""}, {"type", "CPT"}}})), QStringList(entry));
        // The way back from entry to code must hold with and without a type: "[CPT] X9 - " and "X9
        // - Own" both give X9.
        QCOMPARE(CodeCompleter::bare_code(entry), code["code"].get<std::string>().c_str());
    }
};

REGISTER_WIDGET_TEST(PDFFormViewCompletionTest)
#include "PDFFormViewCompletionTest.moc"
