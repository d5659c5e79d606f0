/*
 * Lets a run change prices and spawn values of a map by name. Slots walks the loaded scene and
 * ties each name to a getter and a setter on a live component; listing, applying and checking
 * names all go through that one list, so they agree on what exists. ParseDesignSetting works
 * without a scene and settles only the form and the range, so whether a price name exists shows
 * only once a map is loaded. During a run, the DesignOverrides component stays alive across scene
 * loads and applies its settings again on each of them.
 */
#include "app/runner/DesignOverrides.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <cstdio>
#include <sstream>

#include "app/common/CheckedNumber.h"
#include "app/common/LogFlag.h"
#include "scenes/SceneList.h"
#include "shop/BebidasXD.h"
#include "shop/BoxController.h"
#include "shop/BuyExplosive.h"
#include "shop/BuyWeapon.h"
#include "shop/BuyWeapon_Old.h"
#include "shop/puerta.h"
#include "zombies/Spawneador.h"

using namespace platform;

namespace runner {

namespace {

// The bounds are whole numbers, so the casts to a 64-bit integer in ParseDesignSetting lose
// nothing, and a price within them fits the int fields that Whole writes to.
constexpr double kMaxPrice = 1000000.0;
constexpr double kMaxSpawnSeconds = 600.0;
constexpr double kMaxQuota = 10000.0;

// One value of the scene that a name reaches: how to read it and how to write it.
struct Slot {
  std::string name;
  std::string what;
  // Both functions hold a bare pointer to a component, so a slot may be used only while the scene
  // it was collected from is loaded.
  std::function<double()> get;
  std::function<void(double)> set;
};

// A name piece from an object's name: no spaces or '=' (they would break NAME=VALUE).
std::string Piece(std::string s) {
  // Commas are replaced as well: "A, B" becomes "A__B".
  for (char& c : s)
    if (c == ' ' || c == '=' || c == ',') c = '_';
  return s;
}

// Searching backwards from position 0 can match only at the start, so this is a prefix test:
// "Wall_M1911" gives "M1911", and a name without the prefix comes back unchanged.
std::string WithoutPrefix(const std::string& s, const std::string& prefix) {
  return s.rfind(prefix, 0) == 0 ? s.substr(prefix.size()) : s;
}

// Rounds to the nearest whole number; a plain cast would turn 949.9999 into 949 instead of 950.
int Whole(double v) { return static_cast<int>(std::lround(v)); }

// Inactive objects are searched too, so an item that is hidden at load still gets its value.
// Several slots may carry the same name; writers reach all of them, while DesignValues shows the
// first.
std::vector<Slot> Slots(Engine& e) {
  std::vector<Slot> slots;
  for (BuyWeapon* b : e.FindObjectsOfType<BuyWeapon>(true))
    slots.push_back({"price.wall." + Piece(WithoutPrefix(b->gameObject->name, "Wall_")), "wall gun " + b->gameObject->name,
                     [b] { return b->weaponCost; }, [b](double v) { b->weaponCost = Whole(v); }});
  // The older wall guns share the "price.wall." names with the newer ones, so one setting reaches
  // both kinds when their object names agree.
  for (BuyWeapon_Old* b : e.FindObjectsOfType<BuyWeapon_Old>(true))
    slots.push_back({"price.wall." + Piece(WithoutPrefix(b->gameObject->name, "Wall_")), "wall gun " + b->gameObject->name,
                     [b] { return b->weaponCost; }, [b](double v) { b->weaponCost = Whole(v); }});
  // Doors are sold in pairs named "Door_<area>_<side>": one name for the area's pair.
  for (puerta* d : e.FindObjectsOfType<puerta>(true)) {
    std::string area = WithoutPrefix(d->gameObject->name, "Door_");
    // Cuts the side off at the last underscore: "Door_Big_Hall_A" has become "Big_Hall_A" and ends
    // as "Big_Hall". Requiring cut > 0 keeps a name that starts with its only underscore from
    // being cut down to nothing.
    if (const auto cut = area.rfind('_'); cut != std::string::npos && cut > 0) area.erase(cut);
    slots.push_back({"price.door." + Piece(area), "doors to " + area, [d] { return d->costo; },
                     [d](double v) { d->costo = Whole(v); }});
  }
  for (BebidasXD* d : e.FindObjectsOfType<BebidasXD>(true))
    slots.push_back({"price.perk." + Piece(d->gameObject->name), "perk drink " + d->gameObject->name,
                     [d] { return d->cost; }, [d](double v) { d->cost = Whole(v); }});
  for (BoxController* b : e.FindObjectsOfType<BoxController>(true))
    slots.push_back({"price.box", "weapon box", [b] { return b->weaponCost; }, [b](double v) { b->weaponCost = Whole(v); }});
  for (BuyExplosive* b : e.FindObjectsOfType<BuyExplosive>(true))
    slots.push_back({"price.grenades", "grenade refill", [b] { return b->GrenadeCost; },
                     [b](double v) { b->GrenadeCost = Whole(v); }});
  // A scene without this object, such as the menu, simply offers no "spawn." names.
  if (GameObject* go = e.Find("Spawner"))
    if (Spawneador* s = go->GetComponent<Spawneador>()) {
      slots.push_back({"spawn.time", "base seconds between spawns until the round table first sets it",
                       [s] { return s->spawnTime; }, [s](double v) { s->spawnTime = static_cast<float>(v); }});
      slots.push_back({"spawn.random", "random seconds added to a spawn's wait until the round table first sets it",
                       [s] { return s->spawnTimeRandom; }, [s](double v) { s->spawnTimeRandom = static_cast<float>(v); }});
      slots.push_back({"spawn.first_quota", "zombies in the first round (each round adds 3)", [s] { return s->zpr; },
                       [s](double v) { s->zpr = Whole(v); }});
    }
  return slots;
}

// Runs fn with an engine holding the map just loaded (not started).
void WithMap(const std::string& map, const std::function<void(Engine&)>& fn) {
  // Each call has an engine of its own, so whatever fn writes into the map is gone when the call
  // returns.
  Engine engine{EngineConfig{}};
  app::ApplyLogLevel(engine.log, "none");
  scenes::RegisterAll(engine);
  // A map that does not load is passed over without calling fn, so a caller that needs to know how
  // many were read has to count inside fn.
  if (!engine.LoadScene(map)) return;
  fn(engine);
}

}  // namespace

std::optional<DesignSetting> ParseDesignSetting(const std::string& text, std::string& error) {
  // The first '=' splits the text, so any later one belongs to the value and is left for the
  // number parser to refuse. Position 0 would mean an empty name.
  const auto eq = text.find('=');
  if (eq == std::string::npos || eq == 0) {
    error = "--set needs NAME=VALUE, not '" + text + "' (--set help lists the names)";
    return std::nullopt;
  }
  DesignSetting s;
  s.name = text.substr(0, eq);
  const std::string value = text.substr(eq + 1);
  std::optional<double> v;
  std::string wanted;
  // The size test asks for something after the six characters of "price.". What follows is not
  // looked up here: "price.wall.Nothing" passes and is found out only against a loaded map.
  if (s.name.rfind("price.", 0) == 0 && s.name.size() > 6) {
    if (const auto w = app::ParseWhole(value, 0, static_cast<std::int64_t>(kMaxPrice))) v = static_cast<double>(*w);
    wanted = "a whole number of points from 0 to " + app::FormatNumber(kMaxPrice);
  } else if (s.name == "spawn.time" || s.name == "spawn.random") {
    v = app::ParseReal(value, 0.0, kMaxSpawnSeconds);
    wanted = "a number of seconds from 0 to " + app::FormatNumber(kMaxSpawnSeconds);
  } else if (s.name == "spawn.first_quota") {
    if (const auto w = app::ParseWhole(value, 1, static_cast<std::int64_t>(kMaxQuota))) v = static_cast<double>(*w);
    wanted = "a whole number from 1 to " + app::FormatNumber(kMaxQuota);
  } else {
    error = "--set: no designer value named '" + s.name + "' (--set help lists the names)";
    return std::nullopt;
  }
  // The value stays empty both for text that is no number and for a number out of range, so one
  // message covers the two.
  if (!v) {
    error = "--set " + s.name + " must be " + wanted + ", not '" + value + "'";
    return std::nullopt;
  }
  s.value = *v;
  return s;
}

std::vector<DesignValue> DesignValues(Engine& engine) {
  std::vector<DesignValue> out;
  for (const Slot& s : Slots(engine)) {
    // The first slot of a name decides the value shown; the second door of a pair is skipped here
    // although a setting writes to both.
    if (std::any_of(out.begin(), out.end(), [&](const DesignValue& v) { return v.name == s.name; })) continue;
    out.push_back({s.name, s.get(), s.what});
  }
  return out;
}

std::vector<std::string> ApplyDesignSettings(Engine& engine, const std::vector<DesignSetting>& settings) {
  const std::vector<Slot> slots = Slots(engine);
  std::vector<std::string> unmatched;
  for (const DesignSetting& setting : settings) {
    bool matched = false;
    // The loop does not stop at the first match, because one name may stand for several objects,
    // such as the two doors of a pair.
    for (const Slot& s : slots)
      if (s.name == setting.name) {
        s.set(setting.value);
        matched = true;
      }
    if (!matched) unmatched.push_back(setting.name);
  }
  return unmatched;
}

std::vector<std::string> UnknownDesignNames(const std::vector<std::string>& maps,
                                            const std::vector<DesignSetting>& settings) {
  // Counts, for each name, the maps that did not know it. With two maps loaded, a name missing
  // from one has 1 miss against 2 loads and is known; only 2 misses make it unknown. If no map
  // loads, both counts are 0 and every name is returned.
  std::map<std::string, int> misses;
  for (const DesignSetting& s : settings) misses[s.name] = 0;
  int loaded = 0;
  for (const std::string& map : maps)
    WithMap(map, [&](Engine& e) {
      ++loaded;
      for (const std::string& name : ApplyDesignSettings(e, settings)) ++misses[name];
    });
  std::vector<std::string> unknown;
  for (const DesignSetting& s : settings)
    if (misses[s.name] == loaded &&
        std::find(unknown.begin(), unknown.end(), s.name) == unknown.end())
      unknown.push_back(s.name);
  return unknown;
}

std::string DesignHelp(const std::vector<std::string>& maps) {
  // name -> value on each map ("-" where the map has none) and what it is.
  std::vector<std::string> order;
  std::map<std::string, std::pair<std::vector<std::string>, std::string>> rows;
  for (std::size_t m = 0; m < maps.size(); ++m)
    WithMap(maps[m], [&](Engine& e) {
      for (const DesignValue& v : DesignValues(e)) {
        // The first map that has the name creates its row filled with "-" and fixes its place in
        // the order; later maps only fill in their own column. A name found only on the second of
        // two maps reads "-" and then its value.
        auto [it, added] = rows.try_emplace(v.name, std::vector<std::string>(maps.size(), "-"), v.what);
        if (added) order.push_back(v.name);
        it->second.first[m] = app::FormatNumber(v.value);
      }
    });
  std::ostringstream out;
  out << "--set NAME=VALUE (repeatable) changes a designer value for every game of the run.\n"
      << "Prices are whole points; spawn.time and spawn.random are seconds.\n\n";
  // snprintf cuts text that is longer than the buffer instead of writing past it. The widths are
  // minimums, so a name of more than 26 characters pushes its row to the right.
  char line[256];
  std::snprintf(line, sizeof line, "%-26s", "name");
  out << line;
  for (const std::string& m : maps) {
    std::snprintf(line, sizeof line, "%14s", m.c_str());
    out << line;
  }
  out << "  what\n";
  for (const std::string& name : order) {
    std::snprintf(line, sizeof line, "%-26s", name.c_str());
    out << line;
    for (const std::string& v : rows[name].first) {
      std::snprintf(line, sizeof line, "%14s", v.c_str());
      out << line;
    }
    out << "  " << rows[name].second << "\n";
  }
  return out.str();
}

void DesignOverrides::Awake() { engine->DontDestroyOnLoad(gameObject); }

// Enabling the object again calls this again; the flag keeps a second subscription from applying
// the settings twice on each load.
void DesignOverrides::OnEnable() {
  if (subscribed_) return;
  subscribed_ = true;
  engine->OnSceneLoaded(this, [this](const std::string& scene) { SceneLoaded(scene); });
}

void DesignOverrides::SceneLoaded(const std::string& scene) {
  // Names that do match are written even when others do not. Once error is set, later loads still
  // apply the settings but leave the first reason in place.
  const std::vector<std::string> unmatched = ApplyDesignSettings(*engine, settings);
  // The menu has no designer values of a map; only a map must know every name.
  if (unmatched.empty() || !engine->Find("Spawner") || !error.empty()) return;
  error = "--set: no designer value named '" + unmatched.front() + "' on " + scene + " (--set help lists the names)";
}

}  // namespace runner
