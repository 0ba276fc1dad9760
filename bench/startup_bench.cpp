// Starts the real application offscreen over an empty store, a year's and five years' and
// times its first painted window from process start, as the user waits for it; also how long
// until the claims are read and the window opens for work, and the most memory held by then.
//
//   startup_bench [--app build/veradesk] [--runs 3] [--years-only 1]
//
// The application runs from a copy in an installed layout under a temporary folder, so its data
// folder is the one given through APPDATA and never the developer's data_local. It is told to
// report and quit by VERADESK_STARTUP_PROBE. Last line: startup_ms_empty= startup_ms_1y=
// startup_ms_5y= peak_rss_mb_1y= file_mb_1y=
#include "YearStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

namespace {

struct Start {
    double first_paint_ms = -1;
    double loaded_ms = -1;
    double peak_rss_mb = -1;
};

Start start_once(const QString& app, const QString& appdata)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("APPDATA"), appdata);
    env.insert(QStringLiteral("VERADESK_STARTUP_PROBE"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    Start start;
    QElapsedTimer clock;
    clock.start();
    process.start(app, QStringList());
    QByteArray pending;
    while (process.state() != QProcess::NotRunning || process.bytesAvailable() > 0) {
        if (!process.waitForReadyRead(60000) && process.state() == QProcess::NotRunning && !process.bytesAvailable())
            break;
        pending += process.readAllStandardOutput();
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            if (line == "first_paint")
                start.first_paint_ms = double(clock.nsecsElapsed()) / 1e6;
            else if (line.startsWith("store_loaded")) {
                start.loaded_ms = double(clock.nsecsElapsed()) / 1e6;
                start.peak_rss_mb = line.mid(line.indexOf('=') + 1).toDouble() / 1024.0;
            }
        }
        if (start.loaded_ms >= 0)
            break;
    }
    process.waitForFinished(60000);
    if (start.loaded_ms < 0)
        std::fprintf(stderr, "the application ended without reporting: %s\n", process.readAllStandardError().constData());
    return start;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QString app = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../veradesk"));
    int runs = 3;
    std::vector<int> years = {0, 1, 5};
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--app") && i + 1 < argc)
            app = QString::fromLocal8Bit(argv[++i]);
        else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--years-only") && i + 1 < argc)
            years = {std::atoi(argv[++i])};
        else {
            std::fprintf(stderr, "usage: %s [--app PATH] [--runs N] [--years-only N]\n", argv[0]);
            return 2;
        }
    }
    QTemporaryDir root;
    // An installed layout: bin/veradesk beside share/veradesk/assets.
    QDir(root.path()).mkpath(QStringLiteral("bin"));
    QDir(root.path()).mkpath(QStringLiteral("share/veradesk"));
    const QString copy = QDir(root.path()).filePath(QStringLiteral("bin/veradesk"));
    if (!QFile::copy(app, copy)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(app));
        return 1;
    }
    QFile::link(QStringLiteral(VERADESK_ASSETS), QDir(root.path()).filePath(QStringLiteral("share/veradesk/assets")));

    std::map<int, std::vector<Start>> starts;
    std::map<int, double> file_mb;
    for (int y : years) {
        const QString appdata = QDir(root.path()).filePath(QStringLiteral("appdata_%1").arg(y));
        const QString data = QDir(appdata).filePath(QStringLiteral("Veradesk Medical Billing/data_local"));
        QDir().mkpath(data);
        file_mb[y] = y > 0 ? double(bench::write_store(data, y)) / 1e6 : 0.0;
        for (int r = 0; r < runs; ++r) {
            const Start s = start_once(copy, appdata);
            std::printf("years=%d run=%d first_paint_ms=%.0f loaded_ms=%.0f peak_rss_mb=%.0f\n", y, r, s.first_paint_ms,
                        s.loaded_ms, s.peak_rss_mb);
            std::fflush(stdout);
            starts[y].push_back(s);
        }
        QDir(appdata).removeRecursively();
    }
    auto paint = [&](int y) {
        std::vector<double> v;
        for (const Start& s : starts[y])
            v.push_back(s.first_paint_ms);
        return median(v);
    };
    auto loaded = [&](int y) {
        std::vector<double> v;
        for (const Start& s : starts[y])
            v.push_back(s.loaded_ms);
        return median(v);
    };
    auto peak = [&](int y) {
        std::vector<double> v;
        for (const Start& s : starts[y])
            v.push_back(s.peak_rss_mb);
        return median(v);
    };
    for (int y : years)
        std::printf("years=%d file_mb=%.0f first_paint_ms=%.0f loaded_ms=%.0f peak_rss_mb=%.0f\n", y, file_mb[y], paint(y),
                    loaded(y), peak(y));
    if (years.size() == 3)
        std::printf("startup_ms_empty=%.0f startup_ms_1y=%.0f startup_ms_5y=%.0f peak_rss_mb_1y=%.0f file_mb_1y=%.0f\n",
                    paint(0), paint(1), paint(5), peak(1), file_mb[1]);
    return 0;
}
