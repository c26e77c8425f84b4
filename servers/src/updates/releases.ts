// The release the update feed offers, as a test (or a developer) published it through the control
// endpoint, and the installer files served beside it. Nothing is offered until something is published.

/** The feed's answer: the manifest the program reads (members as the feed sends them). */
export interface FeedManifest {
  version: string;
  notes?: string | null;
  pub_date?: string | null;
  mandatory?: boolean;
  platforms?: Record<string, { signature: string; url: string }>;
  [member: string]: unknown;
}

/** How an installer's bytes go out: all at once with their length by default. */
export interface InstallerDelivery {
  /** Bytes per write; the whole file at once when absent. */
  pieceBytes?: number;
  /** Pause after each piece, to throttle the body. */
  pauseMs?: number;
  /** False sends the body chunked, without Content-Length. */
  announceLength?: boolean;
}

export interface InstallerFile {
  /** Served as /api/lmf/v14/desktopUpdate/installers/<name>. */
  name: string;
  /** A file on this machine holding the installer... */
  path?: string;
  /** ...or its bytes in standard base64. */
  base64?: string;
  delivery?: InstallerDelivery;
}

export interface PublishedRelease {
  /** The manifest sent with status 200. */
  manifest?: FeedManifest;
  /** Sent as it stands in place of `manifest`, for answers that are not a valid manifest. */
  manifestText?: string;
  installers?: InstallerFile[];
}

export class UpdateReleases {
  private release: PublishedRelease | undefined;

  publish(release: PublishedRelease): void {
    this.release = { ...release, installers: [...(release.installers ?? [])] };
  }

  withdraw(): void {
    this.release = undefined;
  }

  current(): PublishedRelease | undefined {
    return this.release;
  }

  installer(name: string): InstallerFile | undefined {
    return this.release?.installers?.find((file) => file.name === name);
  }
}

/** What is wrong with a release to publish, or undefined when it can be published. */
export function releaseProblem(release: unknown): string | undefined {
  if (typeof release !== 'object' || release === null) return 'A release is a JSON object';
  const { manifest, manifestText, installers } = release as PublishedRelease;
  if ((manifest === undefined) === (manifestText === undefined)) return 'A release has either a manifest or a manifestText';
  if (manifestText !== undefined && typeof manifestText !== 'string') return 'manifestText is a text';
  if (installers !== undefined && !Array.isArray(installers)) return 'installers is a list';
  for (const file of installers ?? []) {
    if (typeof file?.name !== 'string' || !/^[\w.+-]+$/.test(file.name)) return 'An installer needs a plain file name';
    if ((file.path === undefined) === (file.base64 === undefined)) return `Installer ${file.name} needs either a path or base64`;
  }
  return undefined;
}
