#pragma once

#include "common/Json.h"
#include "print/PrintFieldMap.h"

#include <QDialog>
#include <QPixmap>
#include <QPointF>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class QComboBox;
class QGraphicsScene;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class Settings;
class TextLayer;

// "Print / Save CMS-1500": prints the claim's text alone onto pre-printed forms, shifted by
// X and Y offsets that are kept per printer, with a live preview of the layer over the form
// page; or saves the form scene as a PDF and opens it.
class PrintDialog final : public QDialog {
    Q_OBJECT
public:
    using FieldWidgets = std::vector<std::pair<QString, QWidget*>>;

    // form_data: the form's values (used when the inputs give none); widgets: the form view's
    // (field id, input) pairs; scene: the form scene (null: "Save as PDF" fails).
    PrintDialog(QWidget* parent, const Json& form_data, const FieldWidgets& widgets, QGraphicsScene* scene,
                Settings* settings, const QString& claim_name);

    void _do_print_text();
    void _do_save_pdf();
    // Throws nothing; false with the reason in error when the file could not be written.
    bool _render_scene_to_pdf(const QString& path, QString* error) const;
    void _save_offsets();

    // The layer as it prints now (current values, positions and offsets).
    TextLayer text_layer() const;
    QPointF offsets() const;

    QComboBox* printer_list() const { return m_printers; }
    QSpinBox* x_offset() const { return m_x; }
    QSpinBox* y_offset() const { return m_y; }
    QLineEdit* name_field() const { return m_name; }
    QLabel* preview() const { return m_preview; }
    QPushButton* print_button() const { return m_print; }
    QPushButton* save_settings_button() const { return m_save_settings; }
    QPushButton* save_pdf_button() const { return m_save_pdf; }
    const QImage& preview_image() const { return m_preview_image; }
    // The blank form PDF the saved PDF draws under the values (the form view's page).
    void set_blank_form(const QString& path) { m_blank_form = path; }
    // How a saved PDF is opened (the desktop's viewer unless replaced, as tests do).
    void set_file_opener(std::function<bool(const QString&)> opener) { m_open_file = std::move(opener); }

    static constexpr double kPreviewScale = 0.75; // preview pixels per point: the dialog fits a laptop screen

private:
    QWidget* build_controls();
    void load_offsets_for(const QString& printer);
    void update_preview();

    Json m_values;
    PrintLookup m_lookup;
    QGraphicsScene* m_scene = nullptr;
    Settings* m_settings = nullptr;
    QString m_claim_name;
    QString m_blank_form;
    QPixmap m_form_page;
    QImage m_preview_image;
    std::function<bool(const QString&)> m_open_file;

    QComboBox* m_printers = nullptr;
    QSpinBox* m_x = nullptr;
    QSpinBox* m_y = nullptr;
    QPushButton* m_save_settings = nullptr;
    QPushButton* m_print = nullptr;
    QLineEdit* m_name = nullptr;
    QPushButton* m_save_pdf = nullptr;
    QLabel* m_preview = nullptr;
};
