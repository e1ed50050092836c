#pragma once
// The user's choices that every search, day list and track takes as parameters, with the one
// table of their names: the command line's option values and the window's remembered settings
// read and write them here.
#include <array>
#include <optional>
#include <string_view>
#include <type_traits>

namespace tovenka {

// The body whose days are searched: the sun (ダイヤモンド富士) or the moon (パール富士).
enum class Body { sun, moon };

// The sky's model: the program's own (標準, bit-faithful minutes) or the precise one (精密).
enum class Model { spec, precise };

// Where the precise search aims: the middle of the summit's top as seen from the viewpoint, a
// fixed summit point, or the skyline's highest point.
enum class Target { summit, point, skyline };

template <class Choice>
struct ChoiceName {
    Choice value;
    std::string_view name;     // on the command line and in JSON
    std::string_view setting;  // in the window's settings
};

inline constexpr std::array<ChoiceName<Body>, 2> bodyNames{{
    {Body::sun, "sun", "sun"},
    {Body::moon, "moon", "moon"},
}};
// The settings have always said "standard" for the program's own model.
inline constexpr std::array<ChoiceName<Model>, 2> modelNames{{
    {Model::spec, "spec", "standard"},
    {Model::precise, "precise", "precise"},
}};
inline constexpr std::array<ChoiceName<Target>, 3> targetNames{{
    {Target::summit, "summit", "summit"},
    {Target::point, "point", "point"},
    {Target::skyline, "skyline", "skyline"},
}};

template <class Choice>
constexpr const auto& NamesOf() {
    if constexpr (std::is_same_v<Choice, Body>) return bodyNames;
    else if constexpr (std::is_same_v<Choice, Model>) return modelNames;
    else return targetNames;
}

// The command line's name of a choice ("moon").
template <class Choice>
constexpr std::string_view NameOf(Choice choice) {
    for (const auto& entry : NamesOf<Choice>())
        if (entry.value == choice) return entry.name;
    return {};
}

// The settings' name of a choice ("standard").
template <class Choice>
constexpr std::string_view SettingOf(Choice choice) {
    for (const auto& entry : NamesOf<Choice>())
        if (entry.value == choice) return entry.setting;
    return {};
}

// The choice a command-line name stands for; nothing for an unknown name.
template <class Choice>
constexpr std::optional<Choice> ChoiceFromName(std::string_view name) {
    for (const auto& entry : NamesOf<Choice>())
        if (entry.name == name) return entry.value;
    return std::nullopt;
}

// The choice a remembered setting stands for; nothing for an unknown or missing one.
template <class Choice>
constexpr std::optional<Choice> ChoiceFromSetting(std::string_view setting) {
    for (const auto& entry : NamesOf<Choice>())
        if (entry.setting == setting) return entry.value;
    return std::nullopt;
}

}  // namespace tovenka
