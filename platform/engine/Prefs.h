#pragma once
// Stored preferences: string keys to int, float and string. Kept in memory, written when changed at
// the end of the frame and at quit, replacing the file atomically.
#include <string>

namespace engine {

class Prefs {
  public:
    static int GetInt(const std::string& key, int def = 0);
    static void SetInt(const std::string& key, int v);
    static float GetFloat(const std::string& key, float def = 0);
    static void SetFloat(const std::string& key, float v);
    static std::string GetString(const std::string& key, const std::string& def = "");
    static void SetString(const std::string& key, const std::string& v);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the file now when anything changed.
    static void Save();
    // The file that holds them, below the persistent folder's parent so scripts' files never meet it.
    static std::string FilePath();
    // Forgets the in-memory values; the next read loads the file again.
    static void Unload();
};

}  // namespace engine
