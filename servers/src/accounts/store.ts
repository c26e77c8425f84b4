// The accounts server's storage: sessions, interactions, grants, codes and tokens of one running server,
// in memory (a restart signs everyone out, as a real server's lost database would). Besides what the
// provider asks of an adapter, it can revoke every grant of one account for the test controls.
import type { Adapter, AdapterPayload } from 'oidc-provider';

interface Entry {
  payload: AdapterPayload;
  expiresAt: number;
}

const GRANT_BOUND = new Set(['AccessToken', 'AuthorizationCode', 'RefreshToken', 'DeviceCode', 'BackchannelAuthenticationRequest']);

export class AccountsStore {
  private readonly entries = new Map<string, Entry>();

  private live(key: string): Entry | undefined {
    const entry = this.entries.get(key);
    if (entry && entry.expiresAt <= Date.now()) {
      this.entries.delete(key);
      return undefined;
    }
    return entry;
  }

  adapterFor = (model: string): Adapter => {
    const key = (id: string) => `${model}:${id}`;
    return {
      upsert: async (id, payload, expiresIn) => {
        const expiresAt = typeof expiresIn === 'number' ? Date.now() + expiresIn * 1000 : Infinity;
        this.entries.set(key(id), { payload: { ...payload }, expiresAt });
      },
      find: async (id) => this.live(key(id))?.payload,
      findByUid: async (uid) => this.find(model, (payload) => payload.uid === uid),
      findByUserCode: async (userCode) => this.find(model, (payload) => payload.userCode === userCode),
      consume: async (id) => {
        const entry = this.live(key(id));
        if (entry) entry.payload.consumed = Math.floor(Date.now() / 1000);
      },
      destroy: async (id) => {
        this.entries.delete(key(id));
      },
      revokeByGrantId: async (grantId) => this.revokeGrant(grantId),
    };
  };

  private find(model: string, test: (payload: AdapterPayload) => boolean): AdapterPayload | undefined {
    for (const [key, entry] of this.entries) {
      if (key.startsWith(`${model}:`) && entry.expiresAt > Date.now() && test(entry.payload)) return entry.payload;
    }
    return undefined;
  }

  /** Removes the grant and every code and token issued under it. */
  revokeGrant(grantId: string): void {
    for (const [key, entry] of this.entries) {
      const model = key.slice(0, key.indexOf(':'));
      if ((model === 'Grant' && entry.payload.jti === grantId) || (GRANT_BOUND.has(model) && entry.payload.grantId === grantId)) {
        this.entries.delete(key);
      }
    }
  }

  /** Revokes every grant of the account; answers how many there were. */
  revokeGrantsOf(accountId: string): number {
    const grants = [...this.entries.entries()]
      .filter(([key, entry]) => key.startsWith('Grant:') && entry.payload.accountId === accountId)
      .map(([, entry]) => entry.payload.jti as string);
    for (const grantId of grants) this.revokeGrant(grantId);
    return grants.length;
  }

  clear(): void {
    this.entries.clear();
  }
}
