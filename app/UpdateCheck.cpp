/*
 * Reads the version server's answers and decides what the client shows about an update.
 * checkForUpdate fetches the release moment first and parses it with parseReleaseMoment. That
 * parser tries ISO forms, then the date-time and date formats that the helpers in the anonymous
 * namespace build from the locale. Only when isNewerRelease finds the moment later than the build
 * are the bug-fix and what's-new pages fetched. balloonText and releaseMomentText format a moment
 * in US English whatever the workstation's locale, and notesView turns the two note texts into the
 * layout of the notes window.
 */
#include "UpdateCheck.h"

#include "UpdateServer.h"

#include <QRegularExpression>
#include <QStringList>

namespace qor::app {

namespace {

// Regional formats as written ("MM/dd/yyyy") also match single digits, as people type them.
QString relaxed(QString format)
{
    // Each doubled field letter becomes single, so "MM/dd/yyyy" becomes "M/d/yyyy", which also
    // reads "3/7/2024". "yy" is not in the list, so years keep their width.
    for (const char* pair : {"dd", "MM", "hh", "HH", "mm", "ss"}) {
        const QString twice = QLatin1String(pair);
        format.replace(twice, twice.left(1));
    }
    return format;
}

// A two-digit year as four (as the workstation's date settings usually show it), and no
// time-zone name.
QString fullYear(QString format)
{
    // Matches "yy" with no y on either side, so "M/d/yy" becomes "M/d/yyyy" while an existing
    // "yyyy" stays as it is, because each of its y's has a y next to it.
    static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    // A run of t standing as a word is removed with the blanks before it, so "h:mm:ss AP t"
    // becomes "h:mm:ss AP" once trimmed.
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
    return format.replace(twoDigitYear, QStringLiteral("yyyy")).remove(zone).trimmed();
}

// The short and the long date format, each first with its year widened and then as written.
// Duplicates are dropped, so a short format that already has "yyyy" appears once.
QStringList dateFormats(const QLocale& locale)
{
    QStringList out;
    for (const QString& f : {locale.dateFormat(QLocale::ShortFormat), locale.dateFormat(QLocale::LongFormat)})
        for (const QString& g : {fullYear(f), f})
            if (!out.contains(g))
                out << g;
    return out;
}

// Candidates for a body that carries both date and time. The locale's own date-time forms come
// first, then each date format joined by a space to each of the seven time formats, and each entry
// is followed by its relaxed form. parseReleaseMoment stops at the first format that parses, so
// this order decides which reading wins.
QStringList dateTimeFormats(const QLocale& locale)
{
    const QStringList dates = dateFormats(locale);
    QStringList times{fullYear(locale.timeFormat(QLocale::LongFormat)), fullYear(locale.timeFormat(QLocale::ShortFormat)),
                      QStringLiteral("h:mm:ss AP"), QStringLiteral("h:mm AP"), QStringLiteral("H:mm:ss"),
                      QStringLiteral("H:mm"), QStringLiteral("H:mm:ss.zzz")};
    QStringList formats{fullYear(locale.dateTimeFormat(QLocale::ShortFormat)),
                        fullYear(locale.dateTimeFormat(QLocale::LongFormat))};
    // At most 4 dates × 7 times give 28 combinations, which with the 2 locale forms make 30
    // entries before relaxing can double the list.
    for (const QString& d : dates)
        for (const QString& t : times)
            formats << d + QLatin1Char(' ') + t;
    QStringList out;
    for (const QString& f : formats)
        for (const QString& g : {f, relaxed(f)})
            if (!out.contains(g))
                out << g;
    return out;
}

// Month names and AM/PM come from US English, so the text is the same on every workstation.
QString englishMoment(const QDateTime& moment, const QString& format)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(moment, format);
}

} // namespace

std::optional<QDateTime> parseReleaseMoment(const QString& body, const QLocale& locale)
{
    QString text = body.trimmed();
    // A leading byte-order mark is dropped and the rest is trimmed again.
    if (text.startsWith(QChar(0xFEFF)))
        text = text.mid(1).trimmed();
    // An empty body, or one longer than 64 characters such as an error page, counts as no date
    // before any parsing is tried.
    if (text.isEmpty() || text.size() > 64)
        return std::nullopt;
    for (Qt::DateFormat iso : {Qt::ISODateWithMs, Qt::ISODate}) {
        const QDateTime dt = QDateTime::fromString(text, iso);
        // A value with an offset or "Z" is returned converted to local time; one read as local
        // time is returned as it is.
        if (dt.isValid())
            return dt.timeSpec() == Qt::LocalTime ? dt : dt.toLocalTime();
    }
    for (const QString& format : dateTimeFormats(locale)) {
        const QDateTime dt = locale.toDateTime(text, format);
        if (dt.isValid())
            return dt;
    }
    // A date alone, tried in each format and then its relaxed form, stands for the start of that
    // day: "11/13/2020" gives 11/13/2020 00:00 local time.
    for (const QString& format : dateFormats(locale))
        for (const QString& f : {format, relaxed(format)}) {
            const QDate d = locale.toDate(text, f);
            if (d.isValid())
                return d.startOfDay();
        }
    return std::nullopt;
}

bool isNewerRelease(const QDateTime& server, const QDateTime& build)
{
    // If either moment is invalid, the release is not newer, so an unreadable build moment never
    // reports an update.
    return server.isValid() && build.isValid() && build.msecsTo(server) >= 1;
}

QString balloonText(const QDateTime& exactDate)
{
    return QStringLiteral("New Update is Available as of ") + englishMoment(exactDate, QStringLiteral("MM/dd/yyyy hh:mm AP"));
}

QString releaseMomentText(const QDateTime& exactDate)
{
    return englishMoment(exactDate, QStringLiteral("MMMM dd, yyyy hh:mm AP"));
}

// isEmpty is tested without trimming; checkForUpdate trims both texts before storing them.
NotesView notesView(const QString& bugsfixed, const QString& updatelogs)
{
    using Kind = NotesView::Kind;
    const QString bugFixes = QStringLiteral("Bug Fixes");
    if (bugsfixed.isEmpty() && updatelogs.isEmpty())
        return {Kind::StraightToUpdate, 0, {}, {}, {}};
    if (!bugsfixed.isEmpty() && !updatelogs.isEmpty())
        return {Kind::BothNotes, 420, bugFixes, bugsfixed, updatelogs};
    if (!bugsfixed.isEmpty())
        return {Kind::BugFixesOnly, 245, bugFixes, bugsfixed, {}};
    return {Kind::WhatsNewOnly, 245, QStringLiteral("What's New"), updatelogs, {}};
}

// The requests run one after another, and each gets the same total timeout. Each early return
// leaves the later fields at their defaults, so a caller can tell how far the check got: no
// exactDate, exactDate without newer, or newer without notesRead.
UpdateCheckResult checkForUpdate(QNetworkAccessManager& manager, const QString& server, const QDateTime& build,
                                 int timeoutMs)
{
    UpdateCheckResult result;
    update::HttpOptions options;
    options.totalTimeoutMs = timeoutMs;
    auto get = [&](const QString& path) { return update::httpGet(manager, update::serverUrl(server, path), options); };

    const update::HttpResult moment = get(update::kReleaseMomentPath);
    if (!moment.ok)
        return result;
    // This uses the workstation's locale, the default argument.
    result.exactDate = parseReleaseMoment(QString::fromUtf8(moment.body));
    if (!result.exactDate)
        return result;
    result.newer = isNewerRelease(*result.exactDate, build);
    if (!result.newer)
        return result;
    // Notes are fetched only for a newer release. If either request fails, neither text is stored
    // and notesRead stays false.
    const update::HttpResult bugs = get(update::kBugFixesPath);
    if (!bugs.ok)
        return result;
    const update::HttpResult news = get(update::kWhatsNewPath);
    if (!news.ok)
        return result;
    // A page that answers only blank lines has no notes.
    result.bugsfixed = QString::fromUtf8(bugs.body).trimmed();
    result.updatelogs = QString::fromUtf8(news.body).trimmed();
    result.notesRead = true;
    return result;
}

} // namespace qor::app
