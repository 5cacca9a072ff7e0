/*
 * Draws the account part of the settings from a scene of memory-backed stores. The scene seeds the
 * keyring and defaults for the variant before the account store and the sign-in model first read
 * them. render then builds the sign-in section, or for the phone variant a settings store, a phone
 * relay and their section, inside a padded form and draws it at a fixed size. write parses the
 * variant, sets the light palette and saves the image.
 */
#include "app/program/SettingsAccountSnapshot.h"

#include "app/deviceaccount/AccountSignInModel.h"
#include "app/deviceaccount/AccountSignInSection.h"
#include "app/deviceaccount/DeviceAccountStore.h"
#include "app/program/SnapshotSamples.h"
#include "app/relay/PhoneRelay.h"
#include "app/relay/PhoneRelaySection.h"
#include "app/state/SettingsStore.h"
#include "app/theme/Theme.h"
#include "app/widgets/PictureWriter.h"
#include "platform/secrets/MemorySecretVault.h"
#include "platform/system/MemoryDefaults.h"

#include <QVBoxLayout>
#include <QWidget>

namespace pondrel {

/// Everything the picture draws over; it lives as long as the snapshot.
struct SettingsAccountSnapshot::Scene {
  // Members are built in declaration order, not list order. seeded sits after defaults and vault
  // and before account, so seeding fills both memory stores before the account store and the model
  // read them.
  explicit Scene(Variant variant)
      : variant(variant), seeded(seed(variant, vault, defaults)), account(vault, defaults, server), model(account) {
    // The memory vault answers at once, so the model shows the stored state straight away.
    model.reload();
    if (variant == Variant::code)
      model.showCodeStep(SnapshotSamples::kSampleEmail);
  }

  /// The keyring and defaults as a computer in that state has them, before the store and
  /// the model first read them.
  static bool seed(Variant variant, MemorySecretVault& vault, MemoryDefaults& defaults) {
    const std::string service(DeviceAccountStore::service);
    vault.put(service, std::string(DeviceAccountStore::deviceIDEntry), std::string(kDeviceID));
    // Signed in and phone get a token and an email; signed out and code keep only the device id,
    // and code then opens its step for the sample email.
    if (variant == Variant::signedIn || variant == Variant::phone) {
      vault.put(service, std::string(DeviceAccountStore::tokenEntry), "preview-marker");
      defaults.setText(DeviceAccountStore::emailKey, SnapshotSamples::kSampleEmail);
    }
    return true;
  }

  Variant variant;
  MemoryDefaults defaults;
  MemorySecretVault vault;
  // Only there to run seed() at its place in the order; always true.
  bool seeded;
  SnapshotSamples::OfflineServer server;
  DeviceAccountStore account;
  AccountSignInModel model;
  SnapshotSamples::FixedLoginItem loginItem;
  // This, relayVault and relay are used by the phone variant alone, and the store and relay are
  // made in render.
  std::unique_ptr<SettingsStore> store;
  MemorySecretVault relayVault;
  std::unique_ptr<PhoneRelay> relay;
  // Owns the form and, through Qt parenting, the layout and the section render puts in it.
  std::unique_ptr<QWidget> form;
};

SettingsAccountSnapshot::Variant SettingsAccountSnapshot::variantFor(const std::optional<std::string>& text) {
  if (!text)
    return Variant::signedOut;
  if (*text == "signedin")
    return Variant::signedIn;
  if (*text == "code")
    return Variant::code;
  if (*text == "phone")
    return Variant::phone;
  return Variant::signedOut;
}

int SettingsAccountSnapshot::heightOf(Variant variant) {
  switch (variant) {
  case Variant::phone:
    return 470;
  case Variant::code:
    return 250;
  default:
    return 240;
  }
}

SettingsAccountSnapshot::SettingsAccountSnapshot(Variant variant) : scene_(std::make_unique<Scene>(variant)) {}

SettingsAccountSnapshot::~SettingsAccountSnapshot() = default;

DeviceAccountStore& SettingsAccountSnapshot::deviceAccount() { return scene_->account; }

QImage SettingsAccountSnapshot::render() {
  Scene& scene = *scene_;
  QWidget* content = nullptr;
  if (scene.variant == Variant::phone) {
    scene.store = std::make_unique<SettingsStore>(scene.defaults, scene.loginItem, Theme::use);
    AlertSettings settings = scene.store->settings();
    settings.phoneRelayEnabled = true;
    scene.store->setSettings(settings);
    // The three callbacks answer true, 0.0 and false every time, so every picture sees the same
    // answers.
    scene.relay = std::make_unique<PhoneRelay>(
        scene.account, scene.relayVault, [] { return true; },
        PhoneRelay::Presence{[] { return 0.0; }, [] { return false; }});
    auto* section = new PhoneRelaySection(*scene.store, *scene.relay, scene.account);
    section->setShowCode(true);
    content = section;
  } else {
    content = new AccountSignInSection(scene.model);
  }
  scene.form = std::make_unique<QWidget>();
  scene.form->setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(scene.form.get());
  layout->setContentsMargins(20, 12, 20, 12);
  // The stretches above and below centre the section vertically within heightOf's height.
  layout->addStretch(1);
  layout->addWidget(content);
  layout->addStretch(1);
  return PictureWriter::render(*scene.form, QSize(kWidth, heightOf(scene.variant)));
}

Result<Done, QString> SettingsAccountSnapshot::write(const QString& path, const std::optional<std::string>& variant) {
  // Set before the snapshot is made, so it holds before any widget of the scene exists.
  SnapshotSamples::useLightPalette();
  SettingsAccountSnapshot snapshot(variantFor(variant));
  return PictureWriter::save(snapshot.render(), path);
}

}  // namespace pondrel
