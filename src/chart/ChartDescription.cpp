#include "chart/ChartDescription.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>

#include "chart/ChartScale.h"

const QStringList ChartDescription::AXES_TYPES = {
    QStringLiteral("line"), QStringLiteral("bar"), QStringLiteral("bar_round3d"), QStringLiteral("bar_sketch")};
// In the order of ChartElementType.
const QStringList ChartDescription::ELEMENT_TYPES =
    AXES_TYPES + QStringList{QStringLiteral("radar"), QStringLiteral("pie")};

namespace {

// Collects the first fault; every read after it is skipped by the callers'
// early returns.
class Reader
{
public:
    bool failed() const { return !_message.isEmpty(); }
    const QString &message() const { return _message; }

    void fail(const QString &message)
    {
        if (!failed())
            _message = message;
    }

    // Optional members: absent and null read as absent.
    static bool present(const QJsonObject &object, const QString &key)
    {
        const auto it = object.constFind(key);
        return it != object.constEnd() && !it->isNull();
    }

    std::optional<QString> text(const QJsonObject &object, const QString &key, const QString &path)
    {
        if (!present(object, key))
            return std::nullopt;
        const QJsonValue value = object.value(key);
        if (!value.isString()) {
            fail(QStringLiteral("%1 must be a text.").arg(path));
            return std::nullopt;
        }
        return value.toString();
    }

    std::optional<double> number(const QJsonValue &value, const QString &path, const QString &what)
    {
        if (!value.isDouble()) {
            fail(QStringLiteral("%1 must be %2.").arg(path, what));
            return std::nullopt;
        }
        const double v = value.toDouble();
        if (!std::isfinite(v) || std::abs(v) > ChartDescription::MAX_MAGNITUDE) {
            fail(QStringLiteral("%1 is out of range.").arg(path));
            return std::nullopt;
        }
        return v;
    }

    std::optional<double> number(const QJsonObject &object, const QString &key, const QString &path)
    {
        if (!present(object, key))
            return std::nullopt;
        return number(object.value(key), path, QStringLiteral("a number"));
    }

    std::optional<QColor> color(const QJsonObject &object, const QString &key, const QString &path)
    {
        const std::optional<QString> name = text(object, key, path);
        if (!name)
            return std::nullopt;
        const QColor c = QColor::fromString(*name);
        if (!c.isValid()) {
            fail(QStringLiteral("%1 \"%2\" is not a colour.").arg(path, *name));
            return std::nullopt;
        }
        return c;
    }

    std::optional<QJsonObject> object(const QJsonObject &parent, const QString &key, const QString &path)
    {
        if (!present(parent, key))
            return std::nullopt;
        const QJsonValue value = parent.value(key);
        if (!value.isObject()) {
            fail(QStringLiteral("%1 must be an object.").arg(path));
            return std::nullopt;
        }
        return value.toObject();
    }

private:
    QString _message;
};

void readAxis(Reader &r, const QJsonObject &root, const QString &key, ChartAxis &axis, bool withLabels)
{
    const std::optional<QJsonObject> object = r.object(root, key, key);
    if (!object)
        return;
    axis.title = r.text(*object, QStringLiteral("title"), key + QStringLiteral(".title")).value_or(QString());
    if (withLabels && Reader::present(*object, QStringLiteral("labels"))) {
        const QString path = key + QStringLiteral(".labels");
        const QJsonValue labels = object->value(QStringLiteral("labels"));
        if (!labels.isArray()) {
            r.fail(QStringLiteral("%1 must be a list of texts.").arg(path));
            return;
        }
        const QJsonArray array = labels.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            if (!array.at(i).isString()) {
                r.fail(QStringLiteral("%1[%2] must be a text.").arg(path).arg(i));
                return;
            }
            axis.labels.append(array.at(i).toString());
        }
    }
    if (withLabels)
        return;
    axis.min = r.number(*object, QStringLiteral("min"), key + QStringLiteral(".min"));
    axis.max = r.number(*object, QStringLiteral("max"), key + QStringLiteral(".max"));
    axis.step = r.number(*object, QStringLiteral("step"), key + QStringLiteral(".step"));
    if (r.failed())
        return;
    if (axis.min && axis.max && !(*axis.min < *axis.max))
        r.fail(QStringLiteral("%1.min (%2) must be below %1.max (%3).").arg(key).arg(*axis.min).arg(*axis.max));
    else if (axis.step && !(*axis.step > 0))
        r.fail(QStringLiteral("%1.step must be above 0.").arg(key));
}

void readSeries(Reader &r, const QJsonValue &value, qsizetype index, ChartSeries &series)
{
    const QString path = QStringLiteral("series[%1]").arg(index);
    if (!value.isObject()) {
        r.fail(QStringLiteral("%1 must be an object.").arg(path));
        return;
    }
    const QJsonObject object = value.toObject();

    if (!Reader::present(object, QStringLiteral("type"))) {
        r.fail(QStringLiteral("%1: missing member \"type\".").arg(path));
        return;
    }
    const std::optional<QString> type = r.text(object, QStringLiteral("type"), path + QStringLiteral(".type"));
    if (!type)
        return;
    const qsizetype typeIndex = ChartDescription::ELEMENT_TYPES.indexOf(*type);
    if (typeIndex < 0) {
        r.fail(QStringLiteral("%1.type \"%2\" is not one of %3.")
                   .arg(path, *type, ChartDescription::ELEMENT_TYPES.join(QStringLiteral(", "))));
        return;
    }
    series.type = static_cast<ChartElementType>(typeIndex);
    series.name = r.text(object, QStringLiteral("name"), path + QStringLiteral(".name")).value_or(QString());
    series.color = r.color(object, QStringLiteral("color"), path + QStringLiteral(".color"))
                       .value_or(ChartDescription::PaletteColor(index));
    if (r.failed())
        return;

    const QString valuesPath = path + QStringLiteral(".values");
    if (!object.contains(QStringLiteral("values"))) {
        r.fail(QStringLiteral("%1: missing member \"values\".").arg(path));
        return;
    }
    const QJsonValue values = object.value(QStringLiteral("values"));
    if (!values.isArray()) {
        r.fail(QStringLiteral("%1 must be a list of numbers and nulls.").arg(valuesPath));
        return;
    }
    const QJsonArray array = values.toArray();
    series.values.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (array.at(i).isNull()) {
            series.values.append(std::nullopt);
            continue;
        }
        const std::optional<double> v =
            r.number(array.at(i), QStringLiteral("%1[%2]").arg(valuesPath).arg(i), QStringLiteral("a number or null"));
        if (!v)
            return;
        series.values.append(v);
    }
}

ChartError syntaxError(const QString &description, const QByteArray &utf8, const QJsonParseError &parseError)
{
    ChartError error;
    error.message = parseError.errorString();
    // The parser counts bytes of the UTF-8 text; the panel shows characters.
    const qsizetype byteOffset = qBound(qsizetype(0), qsizetype(parseError.offset), utf8.size());
    error.offset = QString::fromUtf8(utf8.left(byteOffset)).size();
    const QString before = description.left(error.offset);
    error.line = int(before.count(QLatin1Char('\n'))) + 1;
    error.column = int(error.offset - (before.lastIndexOf(QLatin1Char('\n')) + 1)) + 1;
    const QStringList lines = description.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < error.line && i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        error.lines.append(line);
    }
    return error;
}

// The series' types must make one kind of chart.
void checkKind(Reader &r, const ChartModel &model)
{
    const ChartKind kind = model.kind();
    for (qsizetype i = 0; i < model.series.size() && !r.failed(); ++i) {
        const ChartSeries &series = model.series.at(i);
        const QString type = ChartDescription::TypeName(series.type);
        if (kind == ChartKind::Pie && model.series.size() > 1)
            r.fail(QStringLiteral("A pie chart has one series; this one has %1.").arg(model.series.size()));
        else if (kind == ChartKind::Radar && series.type != ChartElementType::Radar)
            r.fail(QStringLiteral("series[%1] is \"%2\": a radar chart takes only \"radar\" series.").arg(i).arg(type));
    }
    if (r.failed())
        return;
    if (kind == ChartKind::Radar && model.categoryCount() < ChartDescription::RADAR_MIN_CATEGORIES)
        r.fail(QStringLiteral("A radar chart needs at least %1 categories (labels or values); this one has %2.")
                   .arg(ChartDescription::RADAR_MIN_CATEGORIES)
                   .arg(model.categoryCount()));
    if (kind != ChartKind::Pie)
        return;
    const QList<std::optional<double>> &values = model.series.first().values;
    for (qsizetype i = 0; i < values.size() && !r.failed(); ++i)
        if (values.at(i) && *values.at(i) < 0)
            r.fail(QStringLiteral("series[0].values[%1] is below 0: a pie slice cannot be negative.").arg(i));
}

} // namespace

ChartKind ChartModel::kind() const
{
    for (const ChartSeries &s : series) {
        if (s.type == ChartElementType::Pie)
            return ChartKind::Pie;
        if (s.type == ChartElementType::Radar)
            return ChartKind::Radar;
    }
    return ChartKind::Axes;
}

QList<ChartKeyEntry> ChartModel::keys() const
{
    QList<ChartKeyEntry> entries;
    if (kind() == ChartKind::Pie) {
        const QList<std::optional<double>> &values = series.first().values;
        for (qsizetype i = 0; i < xAxis.labels.size(); ++i)
            if (!xAxis.labels.at(i).isEmpty() && values.value(i).value_or(0) > 0)
                entries.append({0, i, xAxis.labels.at(i)});
        return entries;
    }
    for (qsizetype s = 0; s < series.size(); ++s)
        if (!series.at(s).name.isEmpty())
            entries.append({s, -1, series.at(s).name});
    return entries;
}

qsizetype ChartModel::categoryCount() const
{
    qsizetype count = xAxis.labels.size();
    for (const ChartSeries &s : series)
        count = qMax(count, s.values.size());
    return count;
}

qsizetype ChartModel::barSeriesCount() const
{
    return std::count_if(series.cbegin(), series.cend(), [](const ChartSeries &s) { return s.isBar(); });
}

QString ChartDescription::TypeName(ChartElementType type)
{
    return ELEMENT_TYPES.at(static_cast<qsizetype>(type));
}

QColor ChartDescription::PaletteColor(qsizetype index)
{
    static const QRgb palette[] = {0x1f6fb4, 0xd2452b, 0xe8a317, 0x2e8b57, 0x7b4fa3, 0x17a2b8};
    constexpr qsizetype count = sizeof(palette) / sizeof(palette[0]);
    return QColor(palette[index % count]);
}

ChartParseResult ChartDescription::Parse(const QString &description)
{
    ChartParseResult result;
    const QByteArray utf8 = description.toUtf8();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(utf8, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        result.error = syntaxError(description, utf8, parseError);
        return result;
    }
    if (!document.isObject()) {
        result.error.message = QStringLiteral("The description must be a JSON object.");
        return result;
    }
    const QJsonObject root = document.object();

    Reader r;
    ChartModel model;
    model.title = r.text(root, QStringLiteral("title"), QStringLiteral("title")).value_or(QString());
    model.background =
        r.color(root, QStringLiteral("background"), QStringLiteral("background")).value_or(QColor(Qt::white));
    readAxis(r, root, QStringLiteral("xAxis"), model.xAxis, true);
    readAxis(r, root, QStringLiteral("yAxis"), model.yAxis, false);

    if (!r.failed()) {
        const QJsonValue series = root.value(QStringLiteral("series"));
        if (series.isUndefined() || series.isNull())
            r.fail(QStringLiteral("Missing member \"series\": the chart needs at least one series."));
        else if (!series.isArray())
            r.fail(QStringLiteral("\"series\" must be a list of series."));
        else if (series.toArray().isEmpty())
            r.fail(QStringLiteral("\"series\" is empty: the chart needs at least one series."));
        else {
            const QJsonArray array = series.toArray();
            for (qsizetype i = 0; i < array.size() && !r.failed(); ++i) {
                ChartSeries s;
                readSeries(r, array.at(i), i, s);
                model.series.append(std::move(s));
            }
        }
    }

    if (!r.failed())
        checkKind(r, model);
    if (!r.failed()) {
        QString scaleError;
        ChartScale::For(model, &scaleError);
        if (!scaleError.isEmpty())
            r.fail(scaleError);
    }

    if (r.failed()) {
        result.error.message = r.message();
        return result;
    }
    result.model = std::move(model);
    return result;
}
