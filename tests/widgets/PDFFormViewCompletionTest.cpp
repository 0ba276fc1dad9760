#include "FormViewFixture.h"
#include "WidgetTestRegistry.h"

#include "widgets/form/CodeCompleter.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QGraphicsProxyWidget>
#include <QGraphicsView>
#include <QCompleter>

// Completion of procedure and diagnosis codes from the practice's own code lists.
class PDFFormViewCompletionTest final : public QObject {
    Q_OBJECT

    static QStringList inputs_with_completer(const FormViewFixture& f)
    {
        QStringList ids;
        for (const auto& [id, widget] : f.view->field_widgets())
            if (auto* input = qobject_cast<QLineEdit*>(widget); input && input->completer())
                ids << id;
        return ids;
    }

private slots:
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
        QCOMPARE(ids.size(), 14);
        for (const QString& id : ids)
            QVERIFY2((id.contains("_24d_") && id.contains("cpt_hcpcs")) || id.startsWith("page1_0_21_"), qPrintable(id));

        QCompleter* procedures = f.input("page1_0_24d_3_procedures_services_or_supplies_cpt_hcpcs")->completer();
        procedures->setCompletionPrefix("off");
        QCOMPARE(procedures->completionCount(), 2);
        procedures->setCompletionPrefix("[hcpcs]");
        QCOMPARE(procedures->completionCount(), 1);
        QCOMPARE(procedures->currentCompletion(), QString("[HCPCS] G0008 - Flu shot administration, OFFICE"));

        QLineEdit* diagnosis = f.input(
            "page1_0_21_2b_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_2b");
        QCompleter* codes = diagnosis->completer();
        codes->setCompletionPrefix("diab");
        QCOMPARE(codes->completionCount(), 1);
        QCOMPARE(codes->currentCompletion(), QString("[ICD10] E11.9 - Type 2 diabetes mellitus without complic..."));
        diagnosis->setText("diab");
        emit codes->activated(codes->currentCompletion());
        QTRY_COMPARE(diagnosis->text(), QString("E11.9"));
    }

    // As the clerk does it: click into the input, type, pick an entry from the pop-up with the
    // keys. The input's own handler, connected on focus-in, writes the whole entry first.
    void choosingFromThePopupLeavesTheBareCode()
    {
        FormViewFixture f;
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
        QCOMPARE(input->text(), QString("electro"));
        QTRY_VERIFY(popup->isVisible());
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
        QTRY_COMPARE(input->text(), QString("93000"));
        QTest::qWait(50);
        QCOMPARE(input->text(), QString("93000"));
    }

    void entryTexts_data()
    {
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
        QCOMPARE(CodeCompleter::entries(Json::array({code, {{"code", ""}, {"type", "CPT"}}})), QStringList(entry));
        QCOMPARE(CodeCompleter::bare_code(entry), code["code"].get<std::string>().c_str());
    }
};

REGISTER_WIDGET_TEST(PDFFormViewCompletionTest)
#include "PDFFormViewCompletionTest.moc"
