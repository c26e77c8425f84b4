/*
 * Strings the updater's steps together: asking the feed, fetching and verifying the installer, and
 * starting it. The download task does not rely on an earlier check; it asks the feed again and
 * repeats the version and platform tests, with a failure text for each. The first failing step
 * ends a task, so the installer is written only after its signature has passed.
 */
#include "updater/update_tasks.h"

#include "updater/install_command.h"
#include "updater/installer_file.h"
#include "updater/installer_launch.h"
#include "updater/platform.h"
#include "updater/semver.h"
#include "updater/update_feed.h"
#include "updater/update_signature.h"
#include "updater/updater_config.h"

namespace lmf::updater {

Result<UpdateInfo> update_check_task(const UpdateContext& context, const std::optional<std::string>& token) {
  auto offer = check_for_update(context.updater_entry, context.current_version, token, context.transport);
  if (!offer) return offer.failure();
  return update_info_for(context.current_version, *offer);
}

Result<std::filesystem::path> update_download_task(const UpdateContext& context, const std::optional<std::string>& token,
                                                   const std::filesystem::path& installer_folder, const ProgressEmitter& emit) {
  // check_for_update reads the same entry itself; it is read here too because the public key is
  // needed for the verification below.
  auto config = updater_config(context.updater_entry);
  if (!config) return config.failure();
  auto offer = check_for_update(context.updater_entry, context.current_version, token, context.transport);
  if (!offer) return offer.failure();
  // `!*offer` is the empty optional of a 204 answer, a success of the request but not an update.
  // It must be tested before the version is read.
  if (!*offer || !is_newer_version(context.current_version, (*offer)->version)) return fail("No update available");
  const Manifest& manifest = **offer;
  auto entry = manifest.platforms.find(std::string(kPlatformKey));
  if (entry == manifest.platforms.end()) return fail("No update available for platform " + std::string(kPlatformKey));

  auto installer = download_installer(entry->second.url, emit, context.transport);
  if (!installer) return installer.failure();
  // The buffer verified here is the same one written below, so the file is made from the checked
  // bytes.
  auto verified = verify_update_signature(config->pubkey, entry->second.signature, *installer, manifest.version);
  if (!verified) return verified.failure();

  return write_installer(installer_folder, installer_file_name(manifest.version, installer_extension(entry->second.url)),
                         *installer);
}

Status start_installer(const std::filesystem::path& installer, const std::string& install_mode,
                       std::span<const std::string> launch_args) {
  // The kind is taken from the file name, not from the content.
  auto kind = installer_kind(installer.filename().string());
  return launch_installer(install_command(kind, installer.string(), install_mode, launch_args));
}

}  // namespace lmf::updater
