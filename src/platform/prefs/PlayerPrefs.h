#pragma once
// The engine's persistent preferences: typed int, float and string values
// under string keys, kept in a plain text file. Values live in memory and reach
// the file on Save() (the application calls Save when it quits). The file is
// read on first use.
//
// File format (UTF-8 text, one entry per line, fields separated by one tab;
// backslash, tab, CR and LF inside keys and strings are escaped as \\ \t \r \n):
//   # pellimore preferences 1
//   int<TAB>key<TAB>-12
//   float<TAB>key<TAB>12.5          (shortest text that reads back as the same float)
//   string<TAB>key<TAB>text
#include <string>

class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    /// A key holds one value of one type; setting another type replaces it.
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    /// Writes the values to the file (crash-safe) when anything changed.
    /// Failures are logged; the values stay in memory and the next Save retries.
    static void Save();

    /// The file behind the preferences; default DataDirectory::Get()/"preferences.txt".
    /// Setting it drops the values in memory; the new file is read on next use.
    static void SetStorageFile(const std::string& path);
    static std::string StorageFile();

    /// Forgets everything in memory and the storage file choice (tests).
    static void ResetForTests();
};
