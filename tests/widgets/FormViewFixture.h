/*
 * Gives widget tests a claim form backed by a real store and real settings kept in temporary
 * folders. A test adds a patient, hands the returned Json to add_claim so the claim carries that
 * patient's id, and then reaches single fields by their id. The view works on raw pointers to
 * objects the fixture owns.
 */
#pragma once

#include "widgets/form/PDFFormView.h"
#include "ScriptedDialogs.h"
#include "store/Database.h"
#include "store/Settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// A form view over a store and settings in fresh temporary folders. The store copies the
// committed blank form into its pdfs folder on first use.
struct FormViewFixture {
    // Members are destroyed in reverse order: the view goes before the settings and store it
    // points to, and the folders go last.
    QTemporaryDir data_dir;
    QTemporaryDir settings_dir;
    std::unique_ptr<Database> database;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<PDFFormView> view;

    FormViewFixture()
    {
        database = std::make_unique<Database>(data_dir.path());
        settings = std::make_unique<Settings>(settings_dir.path());
        view = std::make_unique<PDFFormView>(database.get(), settings.get());
        view->resize(1200, 900);
    }

    Json add_patient(const std::string& name, const Json& extra = Json::object())
    {
        Json patient = {{"name", name}, {"pdfPath", "CMS1500_form.pdf"}, {"fields", Json::array()}};
        // Extra keys win over the defaults, so {"name": "X"} in extra replaces the name argument.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            patient[it.key()] = it.value();
        return database->add_template(patient).value;
    }

    Json add_claim(const Json& patient, const std::string& name, const Json& data = Json::object())
    {
        return database->add_record({{"name", name}, {"templateId", patient["id"]}, {"data", data}}).value;
    }

    // Matches the whole field id; an unknown id gives null.
    QWidget* widget(const QString& field_id) const
    {
        for (const auto& [id, w] : view->field_widgets())
            if (id == field_id)
                return w;
        return nullptr;
    }
    // Null also when the field exists but is another kind of widget.
    QLineEdit* input(const QString& field_id) const { return qobject_cast<QLineEdit*>(widget(field_id)); }
    QPushButton* check_box(const QString& field_id) const { return qobject_cast<QPushButton*>(widget(field_id)); }

    // Shows the view and waits until it can take keyboard focus.
    bool show_active()
    {
        view->show();
        view->activateWindow();
        return QTest::qWaitForWindowActive(view.get());
    }
};

inline const QString kBox2 = QStringLiteral("page1_0_2_patient_s_name_last_first_middle_initial");
inline const QString kCarrierName = QStringLiteral("page1_0_header_carrier_name");
