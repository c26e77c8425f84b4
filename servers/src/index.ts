export { startServers, type LocalServers, type StartOptions } from './start';
export type { ScriptedAnswer, LoggedRequest } from './control/scripts';
export type { ServiceSetup, ServiceEnvironment, ServiceUrls } from './services';
export { demoId, demoSchool, demoUsers, seedLargeLibrary, seedManyPeople } from './db/seed';
export type { FeedManifest, InstallerDelivery, InstallerFile, PublishedRelease } from './updates/releases';
export { followAccountsFlow, signInOverHttp, type CookieJar, type Credentials, type TokenSet } from './accounts/httpLogin';
export { DEFAULT_DEMO_PASSWORD } from './accounts/settings';
export { fixturePath, fixtures } from './content/fixtures';
export { CJK_LINE, JPX_PICTURE, JPX_PLACE, longPdf, OUTSIDE_LINK } from './content/fixtures/pdfFixtures';
