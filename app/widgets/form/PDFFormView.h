#pragma once

#include "common/Json.h"
#include "form/BlankForm.h"
#include "form/FormFieldLook.h"
#include "form/FieldDefinition.h"
#include "widgets/form/FormLineEdit.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <map>
#include <utility>
#include <vector>

class CodeCompleter;
class Database;
class Settings;
class QEvent;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QLineEdit;
class QMouseEvent;
class QPushButton;
class QTimer;

// The claim entry view: page 1 of the blank CMS-1500 drawn at 2.5 scene pixels per point in a
// graphics scene, with one transparent input laid over every field so the clerk types straight
// onto the picture of the paper form. Saves the inputs as claims of the open patient.
//
// Records cross the signal boundary as compact JSON text (members in stored order), because
// QJsonObject would sort the keys: parse them with Json::parse(text.toStdString()).
class PDFFormView final : public QWidget {
    Q_OBJECT
public:
    // (field id, input) in creation order; the print dialog and the assistant read it.
    using FieldWidgets = std::vector<std::pair<QString, QWidget*>>;

    static constexpr double kScale = 2.5;            // scene pixels per PDF point
    static constexpr int kPageWidth = 1530;          // US Letter at kScale
    static constexpr int kPageHeight = 1980;
    static constexpr const char* kBlankPatientId = "blank_cms1500";
    static constexpr const char* kFormPdfName = BlankForm::file_name;

    PDFFormView(Database* database, Settings* settings, QWidget* parent = nullptr);
    ~PDFFormView() override;

    // Opens a patient's form (or the blank pseudo-patient), optionally with a claim to edit:
    // renders the page (cached after the first time), lays the inputs, fills them from the
    // claim's data, installs the tab cycle, zoom 75 % and shows the top of the page.
    void load_form(const Json& patient, const Json& record = nullptr);
    // Draws the open form's inputs in the field defaults as the settings hold them now (after
    // Form Setup was saved), keeping every value.
    void apply_field_look();
    // Takes the practice's code lists again for the open form's code inputs (after they
    // changed in the setup dialog), without reloading the form.
    void refresh_code_completion();

    // The open patient (null when none), and the claim being edited (null for a new claim).
    const Json& current_template() const { return m_current_template; }
    const Json& current_record() const { return m_current_record; }
    // Attaches a patient without rebuilding the inputs (typed values stay).
    void set_current_template(const Json& patient) { m_current_template = patient; }
    // True when no patient is open or the blank pseudo-patient is.
    bool is_blank_form() const;

    const FieldWidgets& field_widgets() const { return m_field_widgets; }
    QLabel* form_patient_label() const { return m_form_patient_label; }
    // "Patient: " and the name above the form; an empty name clears it.
    void show_patient_name(const QString& display_name);
    QGraphicsScene* scene() const { return m_scene; }
    // The blank form PDF the open form shows (empty without one).
    QString form_pdf_path() const;
    QGraphicsView* graphics_view() const { return m_view; }

    // The blank pseudo-patient the start-up form is opened with (never stored).
    static Json blank_patient();

    // Puts text into one input: exact id first, else the first id containing the given id
    // (both lower-cased, leading underscores removed). A check box gets its label text only.
    void set_field_value(const QString& field_id, const QString& value);

    // Click-to-fill from the assistant: replaces the text of the input with this id (the same id
    // in any case), or a drop-down's current text; the input takes the focus again 50 ms later
    // and Tab goes on from it. A check box takes the text as its label.
    enum class FieldFill { Filled, NotText, NoSuchField };
    FieldFill fill_field(const QString& field_id, const QString& text);

    // ClaimData: one entry per input in field_widgets order; check boxes "X" or "", text as shown.
    Json _get_form_data() const;
    QString _get_patient_name_from_form() const;
    // base name, or "base (n)" with the first n from 1 that no stored claim carries.
    QString _get_next_record_name(const QString& base_name);
    // False (after telling the user) when patients.json could not be written.
    bool _create_patient(const QString& name);

    // The three tool-bar saves. _update_record answers whether the claim was stored.
    void _save_as_new();
    bool _update_record();
    void _save_as_template();

    // True when the clerk edited the inputs (typing, a click, the calendar, the assistant's
    // click-to-fill) and they differ from when the form was loaded or last saved.
    bool has_unsaved_changes() const;
    // Takes the inputs as they are now as the unchanged state (after the main window's
    // pre-fill of a new claim).
    void mark_unchanged();

    // Fills the inputs that are still empty from form-id values (a new claim's start, see
    // NewClaimPrefill); a check box is checked by any text. Leaves the form unchanged.
    void prefill(const Json& values);

    // Called by the main window after loading the blank form; nothing visible changes.
    void set_startup_mode() { m_startup_mode = true; }

    // Zoom in percent: 60 at construction, 75 after every load; steps of 10 while below 200 /
    // above 50 (tested before the step).
    int zoom_level() const { return m_zoom_level; }
    void _zoom_in();
    void _zoom_out();
    void _apply_zoom();

    // The tab cycle in the reading order of the paper form.
    const QList<QWidget*>& tab_order_widgets() const { return m_tab_order_widgets; }
    int current_tab_index() const { return m_current_tab_index; }
    void set_current_tab_index(int index) { m_current_tab_index = index; }
    void _tab_to_next();
    void _tab_to_prev();
    void _scroll_to_widget(QWidget* widget);

    // Opens the modal "Select Date" calendar for a date input and writes the chosen date spaced
    // out for the printed cells of its box.
    void _show_simple_calendar(QLineEdit* input);

    QPushButton* print_button() const { return m_print_button; }

signals:
    // The stored ClaimRecord after every successful save (JSON text, see above).
    void record_saved(const QString& record_json);
    // The stored PatientRecord after a patient was created from the form (JSON text).
    void template_saved(const QString& patient_json);
    // An input that carries a field id gained the focus (keyboard or mouse).
    void field_focused(const QString& field_id, QWidget* widget);
    // The "Print" button: the owner of the print dialog opens it for this view.
    void print_requested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TextMetrics {
        FormFieldLook look;
        QStringList font_families; // the family, then its fallbacks
        int font_px = 20;
        QFont text_font; // of the text inputs, from the above
        QColor text_colour;
    };
    struct CachedPage {
        QPixmap pixmap;
        int width = 0;
        int height = 0;
    };

    void build_controls();
    QWidget* build_patient_bar();
    QWidget* build_tool_bar();

    // Page and field list.
    void _render_pdf(const QString& pdf_path);
    void _render_white_background();
    void add_page_item(const CachedPage& page);
    std::vector<FieldDefinition> _extract_fields_from_pdf(const QString& pdf_name);
    std::vector<FieldDefinition> choose_field_list(const Json& patient);
    void draw_table_field(const FieldDefinition& field);

    // Inputs.
    TextMetrics text_metrics() const;
    void lay_field(const FieldDefinition& field, const TextMetrics& metrics);
    void add_header_carrier_inputs(const TextMetrics& metrics);
    void add_service_date_inputs(const TextMetrics& metrics);
    void fill_inputs(const Json& data);
    void split_diagnosis(QLineEdit* cell);
    void lay_out_typed_service_date(QLineEdit* input);
    QLineEdit* make_text_input(FormLineEdit::Look look, const TextMetrics& metrics, int left_padding = 0,
                               int right_padding = 0);
    void make_date_input(QLineEdit* input, const QString& field_id, bool calendar_on_double_click);
    void place(QWidget* input, const QString& field_id, double x, double y);
    void load_completion_codes();
    // The completer attached, or nullptr when the list has no codes.
    CodeCompleter* _add_code_completer(QLineEdit* input, const QString& code_type);
    void _handle_date_click(QMouseEvent* event, QLineEdit* input);

    // Focus and tab cycle.
    void _install_focus_tracking();
    void _setup_tab_order();
    void focus_tab_index(int index);
    void focus_input(QWidget* widget, Qt::FocusReason reason);
    void take_keyboard_back(QLineEdit* input);

    // Saving.
    // `what` names the item in a failure ("claim", "template"); nothing is announced then, and
    // the answer is false.
    bool add_claim_and_announce(Json claim, const QString& what, const QString& title, const QString& text);
    void report_save_failure(const QString& what, const std::string& reason);
    void remember_saved_claim(const Json& claim);
    bool ensure_patient_for_save();
    bool recreate_missing_patient();
    Json data_to_store() const;
    std::string current_patient_id() const;
    QSet<QString> taken_claim_names();
    static QString to_json_text(const Json& value);
    void note_edit();
    QLineEdit* input_of(const QString& field_id) const;
    // A procedure code chosen from the list puts its default fee into the line's empty 24F.
    void fill_default_fee(QLineEdit* code_input, const QString& code);

    Database* m_database = nullptr;
    Settings* m_settings = nullptr;

    Json m_current_template;
    Json m_current_record;
    FieldWidgets m_field_widgets;
    int m_zoom_level = 60;
    bool m_startup_mode = false;
    Json m_unchanged_data; // the inputs' values when loaded or last saved
    bool m_edited = false; // an edit of the clerk's since then

    std::map<QString, std::vector<FieldDefinition>> m_field_list_cache; // pdfPath + "_v5"
    QHash<QString, CachedPage> m_page_cache;                            // full PDF path
    Json m_completion_codes; // custom codes taken once per load

    QList<QWidget*> m_tab_order_widgets;
    std::vector<QString> m_tab_order_ids;  // the field ids the order below was taken for
    std::vector<int> m_tab_order_indices;  // FormTabOrder::order(m_tab_order_ids)
    int m_current_tab_index = 0;
    QTimer* m_first_focus_timer = nullptr;

    QLabel* m_form_patient_label = nullptr;
    QPushButton* m_print_button = nullptr;
    QGraphicsScene* m_scene = nullptr;
    QGraphicsView* m_view = nullptr;
};
