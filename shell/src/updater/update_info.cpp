/*
 * Turns the feed's offer into the answer for the page and writes that answer as JSON. Absent texts
 * become null instead of missing keys, so the object has the same keys whether or not an update is
 * available.
 */
#include "updater/update_info.h"

#include "updater/platform.h"
#include "updater/semver.h"

namespace lmf::updater {
namespace {

nlohmann::ordered_json text_or_null(const std::optional<std::string>& s) {
  return s ? nlohmann::ordered_json(*s) : nlohmann::ordered_json(nullptr);
}

}  // namespace

nlohmann::ordered_json to_json(const UpdateInfo& info) {
  nlohmann::ordered_json j;
  j["available"] = info.available;
  j["version"] = text_or_null(info.version);
  j["current_version"] = info.current_version;
  j["notes"] = text_or_null(info.notes);
  j["pub_date"] = text_or_null(info.pub_date);
  j["mandatory"] = info.mandatory;
  return j;
}

UpdateInfo update_info_for(const std::string& current_version, const std::optional<Manifest>& offer) {
  UpdateInfo info;
  info.current_version = current_version;
  // The order matters: the first test guards the two uses of `offer->`. With 6.1.14 running, an
  // offer of 6.1.14 fails the second.
  if (offer && is_newer_version(current_version, offer->version) && offer->platforms.count(std::string(kPlatformKey))) {
    info.available = true;
    info.version = offer->version;
    info.notes = offer->notes;
    info.pub_date = offer->pub_date;
    info.mandatory = offer->mandatory;
  }
  return info;
}

}  // namespace lmf::updater
