#pragma once
#include <string>

namespace scenes {

/// The outside pages the main menu opens. Only http and https addresses are ever opened; an empty
/// one leaves its button doing nothing.
struct MenuLinks {
  /// Donation page (PayPal).
  std::string paypal;
  /// Second donation page.
  std::string mercadoPago;
  /// The maker's page on the independent-games storefront.
  std::string itchio;
  /// The maker's video channel.
  std::string youTubeChannel;
  /// The game's store page.
  std::string playStore;
};

/// The links this build ships with: none yet, until the studio's pages are decided.
inline const MenuLinks kMenuLinks{};

}  // namespace scenes
