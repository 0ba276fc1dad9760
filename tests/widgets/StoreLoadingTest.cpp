#include "widgets/billing/BillingPanel.h"
#include "widgets/main/MainWindow.h"
#include "widgets/main/StoreLoader.h"
#include "WidgetTestRegistry.h"
#include "store/Database.h"
#include "store/Settings.h"

#include <QLabel>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

// The window comes before the claims: while the store reads claims.json the window is shown,
// says so and takes no input, and no view (nor the billing panel's once-a-second watch) reads
// the half-read store; once the claims are in, the window opens for work over them.
class StoreLoadingTest final : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        Database writer(data());
        const Json patient = writer.add_template(Json{{"name", "Doe, Jane"}, {"pdfPath", "CMS1500_form.pdf"}}).value;
        for (const char* name : {"First", "Second"})
            QVERIFY(writer.add_record(Json{{"name", name}, {"templateId", patient["id"]}, {"data", Json::object()}}).written);
    }

    void windowWaitsForTheClaimsThenOpensForWork()
    {
        Database db(data(), Database::ClaimsReading::Later);
        Settings settings(m_dir.filePath(QStringLiteral("settings")));
        QVERIFY(db.is_reading_claims());
        MainWindow window(&db, &settings);
        window.set_store_loading(true);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(BillingPanel::kChangeWatchMs + 200); // the panel's watch has fired meanwhile

        QVERIFY(!window.centralWidget()->isEnabled());
        QVERIFY(window.is_store_loading());
        const auto labels = window.statusBar()->findChildren<QLabel*>();
        QVERIFY(std::any_of(labels.begin(), labels.end(),
                            [](QLabel* l) { return l->isVisible() && l->text() == QStringLiteral("Loading claims…"); }));
        QCOMPARE(db.records_revision(), std::uint64_t(0)); // claims.json not read by anyone

        auto* loader = new StoreLoader(&db, &window);
        QSignalSpy loaded(loader, &StoreLoader::loaded);
        connect(loader, &StoreLoader::loaded, &window, [&window] { window.set_store_loading(false); });
        window.update(); // the loader starts after the next paint
        QVERIFY(loaded.wait(10000));

        QVERIFY(!db.is_reading_claims());
        QVERIFY(window.centralWidget()->isEnabled());
        QVERIFY(!window.is_store_loading());
        QCOMPARE(db.get_records().size(), std::size_t(2));
    }

private:
    QString data() const { return m_dir.filePath(QStringLiteral("data")); }
    QTemporaryDir m_dir;
};

REGISTER_WIDGET_TEST(StoreLoadingTest)
#include "StoreLoadingTest.moc"
