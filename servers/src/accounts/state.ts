// What the accounts server keeps beside the provider, and what the test controls read and change: its
// storage, the refresh counters per account, and token lifetimes set for one account at run time.
import type { AccountsSettings } from './settings';
import { AccountsStore } from './store';

export interface RefreshStats {
  /** Refresh-token grants answered with new tokens. */
  refreshGrants: number;
  /** Refresh tokens presented again after they were spent (each revoked its grant). */
  refreshReuse: number;
  /** Authorization codes exchanged. */
  codeGrants: number;
}

export interface Lifetimes {
  accessTokenSeconds: number;
  refreshTokenSeconds: number;
}

const noStats = (): RefreshStats => ({ refreshGrants: 0, refreshReuse: 0, codeGrants: 0 });

export class AccountsState {
  readonly store = new AccountsStore();
  private readonly stats = new Map<string, RefreshStats>();
  private readonly lifetimeOverrides = new Map<string, Partial<Lifetimes>>();

  constructor(readonly settings: AccountsSettings) {}

  count(accountId: string, what: keyof RefreshStats): void {
    const stats = this.stats.get(accountId) ?? noStats();
    stats[what] += 1;
    this.stats.set(accountId, stats);
  }

  statsOf(accountId: string): RefreshStats {
    return { ...(this.stats.get(accountId) ?? noStats()) };
  }

  lifetimesFor(accountId: string | undefined): Lifetimes {
    const override = accountId ? this.lifetimeOverrides.get(accountId) : undefined;
    return {
      accessTokenSeconds: override?.accessTokenSeconds ?? this.settings.accessTokenSeconds,
      refreshTokenSeconds: override?.refreshTokenSeconds ?? this.settings.refreshTokenSeconds,
    };
  }

  setLifetimes(accountId: string, lifetimes: Partial<Lifetimes>): void {
    this.lifetimeOverrides.set(accountId, { ...this.lifetimeOverrides.get(accountId), ...lifetimes });
  }

  /** Forgets counters and lifetime overrides of one account, or of all. Sessions and grants stay. */
  resetControls(accountId?: string): void {
    if (accountId) {
      this.stats.delete(accountId);
      this.lifetimeOverrides.delete(accountId);
    } else {
      this.stats.clear();
      this.lifetimeOverrides.clear();
    }
  }
}
