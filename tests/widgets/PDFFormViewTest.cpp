/*
 * Checks the claim form view from the outside: a test builds a FormViewFixture, loads a patient
 * and sometimes a claim with load_form, then looks at the scene, the inputs or the collected form
 * data. Static helpers read the QGraphicsScene, telling a page drawn from the form PDF from the
 * white page that takes its place. Positions are scene pixels at 2.5 per PDF point, so 1530 by
 * 1980 is a page of 612 by 792 points. Inputs are looked up after load_form, as they belong to the
 * loaded form. Slots with a _data partner run once per row, each time with a new fixture.
 */
#include "FormViewFixture.h"
#include "WidgetTestRegistry.h"

#include "form/FieldId.h"
#include "form/PdfFieldMap.h"

#include <QClipboard>
#include <QFile>
#include <QGraphicsPixmapItem>
#include <QGraphicsProxyWidget>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QSignalSpy>

// Canvas, inputs and form data of the claim form view.
class PDFFormViewTest final : public QObject {
    Q_OBJECT

    static QGraphicsPixmapItem* page_picture(QGraphicsScene* scene)
    {
        // Takes the first pixmap item it meets, so it relies on the page being the scene's one
        // picture.
        for (QGraphicsItem* item : scene->items())
            if (auto* pixmap = dynamic_cast<QGraphicsPixmapItem*>(item))
                return pixmap;
        return nullptr;
    }
    static bool shows_white_page(QGraphicsScene* scene)
    {
        // The white page is two rectangles of the same size, in whatever order items() lists them.
        // Each flag stays set once its rectangle has been seen.
        bool white = false, frame = false;
        for (QGraphicsItem* item : scene->items()) {
            auto* rect = dynamic_cast<QGraphicsRectItem*>(item);
            if (!rect || rect->rect() != QRectF(0, 0, 1530, 1980))
                continue;
            // The fill lies at z -1, the depth the page picture has otherwise, and the grey
            // outline at z 0, so one rectangle cannot pass for both.
            white = white || (rect->zValue() == -1 && rect->brush().color() == Qt::white);
            frame = frame || (rect->zValue() == 0 && rect->pen().color() == QColor(0xCC, 0xCC, 0xCC));
        }
        // A picture in the scene makes the result false even when both rectangles are there.
        return white && frame && !page_picture(scene) && scene->sceneRect() == QRectF(0, 0, 1530, 1980);
    }
    // Needs a widget that is itself embedded in the scene, because the proxy is used without a
    // check for null.
    static QRectF scene_rect(QWidget* widget)
    {
        return widget->graphicsProxyWidget()->sceneBoundingRect();
    }

private slots:
    void formPdfGivesEveryInputOnThePicture()
    {
        FormViewFixture f;
        f.view->load_form(f.add_patient("Doe, John"));

        // Mailing address ids are known to FieldId but get no input. The carrier ids are added by
        // hand; the set would keep one copy if form_ids() held them too.
        QSet<QString> expected;
        for (const std::string& id : FieldId::form_ids())
            if (id.find("mailing_address") == std::string::npos)
                expected.insert(QString::fromStdString(id));
        for (const char* carrier : {"page1_0_header_carrier_name", "page1_0_header_carrier_address",
                                    "page1_0_header_carrier_city_state_zip", "page1_0_header_carrier_id"})
            expected.insert(QLatin1String(carrier));
        QSet<QString> laid;
        for (const auto& pair : f.view->field_widgets())
            laid.insert(pair.first);
        // A set swallows repeated ids, so the list's own length is checked as well: one input laid
        // twice would give 226 here while the two sets still matched.
        QCOMPARE(int(f.view->field_widgets().size()), 225);
        QCOMPARE(laid, expected);

        QGraphicsPixmapItem* page = page_picture(f.view->scene());
        QVERIFY(page);
        QCOMPARE(page->pixmap().size(), QSize(1530, 1980));
        // With the page at -1 and the inputs at 10, the picture cannot cover an input.
        QCOMPARE(page->zValue(), -1.0);
        QCOMPARE(f.view->scene()->sceneRect(), QRectF(0, 0, 1530, 1980));
        QCOMPARE(f.view->zoom_level(), 75);
        for (const auto& pair : f.view->field_widgets())
            QCOMPARE(pair.second->graphicsProxyWidget()->zValue(), 10.0);
    }

    // Most inputs are compared with their box from PdfFieldMap plus a small correction, the last
    // ones with fixed scene rectangles.
    void inputsSitOnTheirBoxesWithTheNudges()
    {
        FormViewFixture f;
        f.view->load_form(f.add_patient("Doe, John"));
        // Positions keep their fraction while sizes are cut to whole pixels: a width of 199 points
        // becomes 497, not 497.5. The id must be in PdfFieldMap, as the result is used at once.
        auto pdf = [](const char* id) {
            const PdfFieldPosition* p = PdfFieldMap::find(id);
            return QRectF(2.5 * p->x, 2.5 * p->y, int(2.5 * p->width), int(2.5 * p->height));
        };
        QCOMPARE(scene_rect(f.widget(kBox2)), pdf("page1_0_2_patient_s_name_last_first_middle_initial"));
        // Moved down by 2 pixels, size unchanged.
        QCOMPARE(scene_rect(f.widget("page1_0_3_patients_birth_date_mm_dd_ccyy")),
                 pdf("page1_0_3_patients_birth_date_mm_dd_ccyy").translated(0, 2));
        // Grows by 10 pixels on both sides, so it starts 10 further left and is 20 wider.
        QCOMPARE(scene_rect(f.widget("page1_0_24a_1_dates_of_service_to_mm_dd_yy")),
                 pdf("page1_0_24a_1_dates_of_service_to_mm_dd_yy").adjusted(-10, 0, 10, 0));
        // Only the right edge moves here, by 15 pixels, and by 25 for the hospitalization date
        // below.
        QCOMPARE(scene_rect(f.widget("page1_0_16_dates_parient_unable_to_work_in_current_occupation_from_mm_dd_yy")),
                 pdf("page1_0_16_dates_parient_unable_to_work_in_current_occupation_from_mm_dd_yy").adjusted(0, 0, 15, 0));
        QCOMPARE(scene_rect(f.widget("page1_0_18_hospitalizaion_dates_related_to_current_services_to_mm_dd_yy")),
                 pdf("page1_0_18_hospitalizaion_dates_related_to_current_services_to_mm_dd_yy").adjusted(0, 0, 25, 0));
        // These four rectangles are written out in scene pixels and do not go through the pdf
        // helper, so a change in PdfFieldMap does not change what is expected.
        QCOMPARE(scene_rect(f.widget("page1_0_24a_1_dates_of_service_from_mm_dd_yy")), QRectF(37, 1345, 170, 29));
        QCOMPARE(scene_rect(f.widget("page1_0_24a_6_dates_of_service_to_mm_dd_yy")), QRectF(194, 1645, 170, 29));
        QCOMPARE(scene_rect(f.widget(kCarrierName)), QRectF(935, 40, 525, 30));
        QCOMPARE(scene_rect(f.widget("page1_0_header_carrier_id")), QRectF(935, 145, 525, 30));
    }

    void alignmentsFollowThePrintedCells_data()
    {
        QTest::addColumn<QString>("field_id");
        QTest::addColumn<int>("alignment");
        // The column is declared as int, and QTest needs the streamed value to have exactly that
        // type; hence the int constants and the casts below.
        const int right = Qt::AlignRight | Qt::AlignVCenter, left = Qt::AlignLeft | Qt::AlignVCenter;
        // The a half ends at the right edge of its box and the b half starts at the left edge of
        // its own.
        QTest::newRow("21 row 1 left") << "page1_0_21_1a_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_1a" << right;
        QTest::newRow("21 row 1 right") << "page1_0_21_1b_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_1b" << left;
        // This id names 4a near its start but ends in 4b; the alignment expected is that of an a
        // half.
        QTest::newRow("21 row 4 left") << "page1_0_21_4a_diagnosis_or_nature_of_illness_or_injury_relate_items_1_2_3_or_4_to_item_24e_by_line_4b" << right;
        QTest::newRow("24B place") << "page1_0_24b_1_place_of_service" << int(Qt::AlignCenter);
        QTest::newRow("24G units") << "page1_0_24g_3_days_or_units" << int(Qt::AlignCenter);
        QTest::newRow("5 phone area") << "page1_0_5_patients_phone_area_code" << int(Qt::AlignCenter);
        QTest::newRow("10 place") << "page1_0_10_place_state" << int(Qt::AlignCenter);
        // Dollars are right aligned and cents left aligned, unlike the centred short codes above.
        QTest::newRow("24F dollars") << "page1_0_24f_1_charges_dollars" << right;
        QTest::newRow("28 cents") << "page1_0_28_total_charges_cents" << left;
        QTest::newRow("24J npi") << "page1_0_24j_1_provider_id_rendering_npi" << left;
    }
    void alignmentsFollowThePrintedCells()
    {
        QFETCH(QString, field_id);
        QFETCH(int, alignment);
        FormViewFixture f;
        f.view->load_form(f.add_patient("Doe, John"));
        // Stops the row with a failure when the id has no input, before the pointer is used below.
        QVERIFY(f.input(field_id));
        QCOMPARE(int(f.input(field_id)->alignment()), alignment);
    }

    void textSizeComesFromTheSettings()
    {
        FormViewFixture f;
        const Json patient = f.add_patient("Doe, John");
        f.view->load_form(patient);
        QCOMPARE(f.input(kBox2)->font().pixelSize(), 20);
        QCOMPARE(f.input(kBox2)->font().families().value(0), QString("Arial"));
        QCOMPARE(f.check_box("page1_0_1_medicare")->font().pixelSize(), 17);
        // The size is changed between two loads and the second load has to pick it up, going from
        // 20 to 16 pixels. The input is looked up anew afterwards instead of being kept from the
        // first load.
        f.settings->set("text_field", "font_size", 10);
        f.view->load_form(patient);
        QCOMPARE(f.input(kBox2)->font().pixelSize(), 16);
    }

    // Each row holds the value as JSON source text, the text expected in a text input, and whether
    // a check box given the same value is checked.
    void storedValuesShowAsText_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("checked");
        QTest::newRow("text") << R"("Doe, John")" << "Doe, John" << true;
        QTest::newRow("integer") << "150" << "150" << true;
        QTest::newRow("decimal") << "12.5" << "12.5" << true;
        QTest::newRow("true") << "true" << "true" << true;
        // The one row where the text is not empty and yet the box stays unchecked.
        QTest::newRow("false") << "false" << "false" << false;
        QTest::newRow("null") << "null" << "" << false;
        // The raw string is two quote characters, which parse to an empty JSON string.
        QTest::newRow("empty") << R"("")" << "" << false;
    }
    void storedValuesShowAsText()
    {
        QFETCH(QString, json);
        QFETCH(QString, shown);
        QFETCH(bool, checked);
        FormViewFixture f;
        const Json value = Json::parse(json.toStdString());
        // The same value goes to a text input and a check box, so a single load covers both.
        const Json claim = {{"id", "record_1"}, {"name", "c"},
                            {"data", {{kBox2.toStdString(), value}, {"page1_0_3_patients_sex_f", value}}}};
        f.view->load_form(f.add_patient("Doe, John"), claim);
        QCOMPARE(f.input(kBox2)->text(), shown);
        QCOMPARE(f.check_box("page1_0_3_patients_sex_f")->isChecked(), checked);
        // A check box shows X or nothing, not the stored value: 150 appears as X here and as 150
        // in the text input.
        QCOMPARE(f.check_box("page1_0_3_patients_sex_f")->text(), checked ? QString("X") : QString());
    }

    void reopenedClaimKeepsEveryValue()
    {
        FormViewFixture f;
        const Json patient = f.add_patient("Doe, John");
        // Loaded once without a claim just to learn which ids have widgets.
        f.view->load_form(patient);
        Json data = Json::object();
        int n = 0;
        // Check boxes are push buttons and can only hold X. Text inputs get v0, v1, v2 and so on,
        // all different, so two swapped fields would show up.
        for (const auto& [id, widget] : f.view->field_widgets())
            data[id.toStdString()] = qobject_cast<QPushButton*>(widget) ? std::string("X") : "v" + std::to_string(n++);
        f.view->load_form(patient, {{"id", "record_1"}, {"name", "c"}, {"data", data}});
        const Json read = f.view->_get_form_data();
        // Equal sizes together with at(), which throws on a missing key, mean that both hold the
        // same set of keys.
        QCOMPARE(read.size(), data.size());
        for (auto it = data.begin(); it != data.end(); ++it)
            QCOMPARE(QString::fromStdString(read.at(it.key()).get<std::string>()),
                     QString::fromStdString(it.value().get<std::string>()));
    }

    void formDataIsTextInWidgetOrder()
    {
        FormViewFixture f;
        f.view->load_form(f.add_patient("Doe, John"));
        f.check_box("page1_0_1_medicare")->click();
        f.input(kBox2)->setText("  Doe, John  ");
        const Json data = f.view->_get_form_data();
        int i = 0;
        // The nth key is compared with the nth widget, so the order counts as well as the names.
        for (auto it = data.begin(); it != data.end(); ++it, ++i) {
            QCOMPARE(QString::fromStdString(it.key()), f.view->field_widgets()[size_t(i)].first);
            QVERIFY(it.value().is_string());
        }
        QCOMPARE(data["page1_0_1_medicare"].get<std::string>(), std::string("X"));
        // An unchecked box is still present in the data, with an empty string.
        QCOMPARE(data["page1_0_1_medicaid"].get<std::string>(), std::string(""));
        // Form data keeps the spaces around a value, while the patient name read from the same box
        // is trimmed.
        QCOMPARE(data[kBox2.toStdString()].get<std::string>(), std::string("  Doe, John  "));
        QCOMPARE(f.view->_get_patient_name_from_form(), QString("Doe, John"));
        f.input(kBox2)->setText("   ");
        // A name of spaces alone trims to nothing; QString treats null and empty as equal when
        // comparing.
        QCOMPARE(f.view->_get_patient_name_from_form(), QString());
    }

    void setFieldValueMatchesExactlyThenByContainment()
    {
        FormViewFixture f;
        f.view->load_form(f.add_patient("Doe, John"));
        // Only part of the full id, so it is found by containment.
        f.view->set_field_value("_2_patient_s_name", "Doe, John");
        QCOMPARE(f.input(kBox2)->text(), QString("Doe, John"));
        f.view->set_field_value("page1_0_5_patients_city", "Miami");
        QCOMPARE(f.input("page1_0_5_patients_city")->text(), QString("Miami"));
        f.view->set_field_value("_1_medicare", "X");
        QCOMPARE(f.check_box("page1_0_1_medicare")->text(), QString("X"));
        // Setting the text of a check box by id does not check it.
        QVERIFY(!f.check_box("page1_0_1_medicare")->isChecked());
        const Json before = f.view->_get_form_data();
        // An id that matches no field is ignored, shown by form data equal to the snapshot.
        f.view->set_field_value("no_such_field", "x");
        QCOMPARE(f.view->_get_form_data(), before);
    }

    void caseOfBadInput()
    {
        FormViewFixture f;
        // A claim without data, a patient without pdfPath or fields: white page, fixed inputs.
        f.view->load_form({{"id", "template_x"}, {"name", "No Path"}}, {{"id", "record_x"}, {"name", "n"}});
        QVERIFY(shows_white_page(f.view->scene()));
        // With no field list at all, 14 inputs are still laid, among them the carrier name and the
        // service dates.
        QCOMPARE(int(f.view->field_widgets().size()), 14);
        QVERIFY(f.widget(kCarrierName) && f.widget("page1_0_24a_6_dates_of_service_to_mm_dd_yy"));

        // A missing form PDF and one that is not a PDF: white page, inputs from the stored list.
        const Json stored = Json::array({
            {{"id", "_2_patient_s_name"}, {"type", "text_field"}, {"x", 22}, {"y", 128}, {"width", 199}, {"height", 14}},
            {{"id", "_header_carrier_name"}, {"type", "text_field"}, {"x", 374}, {"y", 20}, {"width", 210}, {"height", 15}},
            {{"id", "_3_patients_sex_m"}, {"type", "checkbox"}, {"x", "bad"}, {"y", nullptr}},
        });
        QFile garbage(f.database->pdf_dir() + "/garbage.pdf");
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write("this is not a PDF");
        // Closed before loading so that the bytes are on disk when the view opens the file.
        garbage.close();
        for (const char* pdf : {"missing.pdf", "garbage.pdf"}) {
            // The claim's data is a string instead of an object and must not stop the form from
            // loading.
            f.view->load_form({{"id", "template_y"}, {"name", "Y"}, {"pdfPath", pdf}, {"fields", stored}},
                              {{"id", "record_y"}, {"data", "not a map"}});
            QVERIFY2(shows_white_page(f.view->scene()), pdf);
            // The 14 fixed inputs plus two of the three stored ones: the stored carrier name is
            // left out, as checked below.
            QCOMPARE(int(f.view->field_widgets().size()), 16);
            // The check box is laid although its x is a string, its y is null and it has no size.
            QVERIFY(f.input("_2_patient_s_name") && f.check_box("_3_patients_sex_m"));
            QVERIFY(!f.widget("_header_carrier_name"));
        }
        f.view->set_field_value("_2_patient_s_name", "Roe");
        // The patient name is also found under the short id without the page prefix.
        QCOMPARE(f.view->_get_patient_name_from_form(), QString("Roe"));
    }

    void pageAndFieldListAreReadOnce()
    {
        FormViewFixture f;
        // Has to come before the file is spoiled, since this is the load that reads it.
        f.view->load_form(f.add_patient("Doe, John"));
        // Spoil the form on disk: a second load must not read it again.
        QFile form(f.database->pdf_dir() + "/CMS1500_form.pdf");
        QVERIFY(form.open(QIODevice::WriteOnly | QIODevice::Truncate));
        form.write("spoiled");
        form.close();
        f.view->load_form(f.add_patient("Roe, Jane"));
        // Reading the spoiled file would have given the white page, as caseOfBadInput shows, so
        // 225 inputs and a picture mean the first reading was reused.
        QCOMPARE(int(f.view->field_widgets().size()), 225);
        QVERIFY(page_picture(f.view->scene()));
    }

    void zoomStepsAndBounds()
    {
        FormViewFixture f;
        QCOMPARE(f.view->zoom_level(), 60);
        f.view->load_form(f.add_patient("Doe, John"));
        // Loading has set the zoom to 75, and steps of 10 lead through 65 and 55 to 45; a fourth
        // step changes nothing.
        for (int i = 0; i < 3; ++i)
            f.view->_zoom_out();
        QCOMPARE(f.view->zoom_level(), 45);
        f.view->_zoom_out();
        QCOMPARE(f.view->zoom_level(), 45);
        f.view->load_form(f.add_patient("Roe, Jane"));
        // The load above resets the zoom to 75, and 13 steps of 10 give 205. Without the reset
        // they would end at 175.
        for (int i = 0; i < 13; ++i)
            f.view->_zoom_in();
        QCOMPARE(f.view->zoom_level(), 205);
        f.view->_zoom_in();
        QCOMPARE(f.view->zoom_level(), 205);
        // The zoom is a percentage, applied to the canvas as a scale of 205 / 100.
        QCOMPARE(f.view->graphics_view()->transform().m11(), 2.05);
    }

    // A one-line box holds what it shows: pasted line breaks and tabs become single spaces,
    // and the saved claim carries that text.
    void pastedLineBreaksBecomeSpaces()
    {
        FormViewFixture f;
        f.view->load_form(f.add_patient("Doe, John"));
        // Keyboard focus needs an active window.
        QVERIFY(f.show_active());
        QLineEdit* street = f.input("page1_0_5_patients_address_no_street");
        // Brings the input into the visible part of the canvas, so that the click position
        // computed below falls inside the viewport.
        f.view->_scroll_to_widget(street);
        QGraphicsView* canvas = f.view->graphics_view();
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {},
                          canvas->mapFromScene(street->graphicsProxyWidget()->sceneBoundingRect().center()));
        // Focus may arrive only after events are processed, so this retries instead of checking
        // once.
        QTRY_VERIFY(street->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), "No ");
        // Holds three breaks: the pair \r\n counts as one and gives one space, the tab gives
        // another, and the final \n leaves a trailing space.
        QApplication::clipboard()->setText("123 Main St\r\nApt 4\tRear\n");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(street->text(), QString("No 123 Main St Apt 4 Rear "));
        // The cursor must follow the pasted text, or the X typed next would land in the middle.
        QCOMPARE(street->cursorPosition(), street->text().size());
        QTest::keyClicks(QApplication::focusWidget(), "X");
        QCOMPARE(f.view->_get_form_data()["page1_0_5_patients_address_no_street"],
                 Json("No 123 Main St Apt 4 Rear X"));
    }

    // A long name shows its start once the clerk has left the box, and when a claim opens.
    void longValuesShowTheirStart()
    {
        FormViewFixture f;
        const QString name = "Featherstonehaugh-Cholmondeley, Maximilian Alexander J";
        const Json patient = f.add_patient("Doe, John");
        f.view->load_form(patient, f.add_claim(patient, "Visit", {{kBox2.toStdString(), name.toStdString()}}));
        // Right after loading the cursor is at the start, which keeps the beginning of a long name
        // in view.
        QCOMPARE(f.input(kBox2)->cursorPosition(), 0);
        QVERIFY(f.show_active());
        QLineEdit* box2 = f.input(kBox2);
        f.view->_scroll_to_widget(box2);
        QGraphicsView* canvas = f.view->graphics_view();
        QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {},
                          canvas->mapFromScene(box2->graphicsProxyWidget()->sceneBoundingRect().center()));
        QTRY_VERIFY(box2->hasFocus());
        // Moves to the end first, so that the typed letter is appended and the cursor is away from
        // 0 before the box is left.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClicks(QApplication::focusWidget(), "r");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_VERIFY(!box2->hasFocus());
        QCOMPARE(box2->text(), name + "r");
        // Leaving the box puts the cursor back to the start without shortening the text.
        QCOMPARE(box2->cursorPosition(), 0);
    }
};

// The Q_OBJECT class lives in a .cpp, so its moc output has to be included after the class, as the
// next line does.
REGISTER_WIDGET_TEST(PDFFormViewTest)
#include "PDFFormViewTest.moc"
