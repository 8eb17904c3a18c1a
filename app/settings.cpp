// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings.h"

#include "fieldrules.h"
#include "spinfield.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace quorvel {

namespace {
    // Keys of the settings file, in groups a person reading it would expect.
    struct NumberKey {
        int KeptSettings::*value;
        const char* key;
        FieldBounds bounds;
    };
    const NumberKey Numbers[] = {
        { &KeptSettings::sheetCount, "sheetCount", SheetCountField },
        { &KeptSettings::denominatorLimit, "answers/denominatorLimit", LimitField },
        { &KeptSettings::wholeLimit, "answers/wholeLimit", LimitField },
        { &KeptSettings::grade, "sheet/grade", GradeField },
        { &KeptSettings::classNumber, "sheet/class", ClassField },
    };

    struct SwitchKey {
        bool KeptSettings::*value;
        const char* key;
    };
    const SwitchKey Switches[] = {
        { &KeptSettings::withAnswers, "answers/withAnswers" },
        { &KeptSettings::answersOnSeparateSheet, "answers/onSeparateSheet" },
        { &KeptSettings::saveAsPdf, "pdf/saveInstead" },
        { &KeptSettings::filesPerSheet, "pdf/filePerSheet" },
        { &KeptSettings::schoolForm, "sheet/schoolForm" },
        { &KeptSettings::largePrint, "sheet/largePrint" },
    };

    constexpr char PdfFolderKey[] = "pdf/folder";
    constexpr char PrinterKey[] = "printer/name";
    constexpr char PaperKey[] = "printer/paper";
    constexpr char OrientationKey[] = "printer/orientation";
    constexpr char CopiesKey[] = "printer/copies";
    constexpr int MaxCopies = 9999;

    // The text stored under key. A file edited by hand may hold a list there ("1, 2"), or worse.
    std::optional<QString> textAt(const QSettings& settings, const char* key)
    {
        const QVariant value = settings.value(key);
        if (value.typeId() != QMetaType::QString)
            return std::nullopt;
        return value.toString();
    }

    // Read as the number fields read typed text, and brought into the bounds as they bring it.
    std::optional<int> numberAt(const QSettings& settings, const char* key, const FieldBounds& bounds)
    {
        const std::optional<QString> text = textAt(settings, key);
        const std::optional<long long> number = text ? readFieldNumber(*text) : std::nullopt;
        if (!number)
            return std::nullopt;
        return static_cast<int>(std::clamp<long long>(*number, bounds.minimum, bounds.maximum));
    }

    QString switchText(bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); }

    std::optional<bool> switchAt(const QSettings& settings, const char* key)
    {
        const std::optional<QString> text = textAt(settings, key);
        if (text == switchText(true))
            return true;
        if (text == switchText(false))
            return false;
        return std::nullopt;
    }

    // Paper by its name ("A4", "Letter"), which stays the same from one Qt to the next.
    std::optional<QPageSize::PageSizeId> paperAt(const QSettings& settings)
    {
        const std::optional<QString> text = textAt(settings, PaperKey);
        if (!text || text->isEmpty())
            return std::nullopt;
        for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
            const auto paper = static_cast<QPageSize::PageSizeId>(id);
            if (paper != QPageSize::Custom && QPageSize::key(paper) == *text)
                return paper;
        }
        return std::nullopt;
    }

    QString orientationText(QPageLayout::Orientation orientation)
    {
        return orientation == QPageLayout::Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait");
    }

    std::optional<QPageLayout::Orientation> orientationAt(const QSettings& settings)
    {
        const std::optional<QString> text = textAt(settings, OrientationKey);
        for (const QPageLayout::Orientation orientation : { QPageLayout::Portrait, QPageLayout::Landscape })
            if (text == orientationText(orientation))
                return orientation;
        return std::nullopt;
    }
}

SettingsStore::SettingsStore()
    // Where Qt keeps a user's settings of an organisation named after the program's id.
    : SettingsStore(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/'
        + QString::fromLatin1(ProgramId) + QStringLiteral(".conf"))
{
}

SettingsStore::SettingsStore(const QString& fileName)
    : m_fileName(fileName)
{
    // Opening a FIFO for reading waits for a writer, and a device may never end: only a regular file, or
    // none yet, is read.
    const QFileInfo file(fileName);
    if (!file.exists() || file.isFile())
        m_settings = std::make_unique<QSettings>(fileName, QSettings::IniFormat);
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::fileName() const { return m_fileName; }

KeptSettings SettingsStore::load() const
{
    if (!m_settings)
        return m_session;
    KeptSettings kept;
    for (const NumberKey& entry : Numbers)
        kept.*entry.value = numberAt(*m_settings, entry.key, entry.bounds).value_or(kept.*entry.value);
    for (const SwitchKey& entry : Switches)
        kept.*entry.value = switchAt(*m_settings, entry.key).value_or(kept.*entry.value);
    // A folder since removed, or one not given as a whole path, would only send the save dialog astray.
    const QString folder = textAt(*m_settings, PdfFolderKey).value_or(QString());
    if (QDir::isAbsolutePath(folder) && QFileInfo(folder).isDir())
        kept.pdfFolder = folder;
    kept.printer.name = textAt(*m_settings, PrinterKey).value_or(QString());
    kept.printer.paper = paperAt(*m_settings);
    kept.printer.orientation = orientationAt(*m_settings);
    kept.printer.copies = numberAt(*m_settings, CopiesKey, { 1, MaxCopies }).value_or(kept.printer.copies);
    return kept;
}

void SettingsStore::set(int KeptSettings::*value, int number)
{
    if (!m_settings) {
        m_session.*value = number;
        return;
    }
    for (const NumberKey& entry : Numbers)
        if (entry.value == value)
            write(entry.key, QString::number(number));
}

void SettingsStore::set(bool KeptSettings::*value, bool on)
{
    if (!m_settings) {
        m_session.*value = on;
        return;
    }
    for (const SwitchKey& entry : Switches)
        if (entry.value == value)
            write(entry.key, switchText(on));
}

void SettingsStore::setPdfFolder(const QString& folder)
{
    if (!m_settings)
        m_session.pdfFolder = folder;
    else
        write(PdfFolderKey, folder);
}

void SettingsStore::setPrinter(const KeptPrinter& printer)
{
    if (!m_settings) {
        m_session.printer = printer;
        return;
    }
    m_settings->setValue(PrinterKey, printer.name);
    if (printer.paper)
        m_settings->setValue(PaperKey, QPageSize::key(*printer.paper));
    else
        m_settings->remove(PaperKey);
    if (printer.orientation)
        m_settings->setValue(OrientationKey, orientationText(*printer.orientation));
    else
        m_settings->remove(OrientationKey);
    write(CopiesKey, QString::number(printer.copies));
}

void SettingsStore::write(const char* key, const QString& text)
{
    m_settings->setValue(key, text);
    // At once: the program may be killed, or the session ended, before the store is destroyed. A file that
    // cannot be written leaves the value in this store only; the teacher is not troubled with it.
    m_settings->sync();
}

} // namespace quorvel
