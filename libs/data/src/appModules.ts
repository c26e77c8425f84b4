/** Module names a user's `permissions` may hold. */
export const AppModuleNames = {
  WebApp: 'WebApp',
  /** Rich-text notes, for app versions that only know the older editor. */
  HTML: 'HTML',
  /** Rich-text notes for versions with the current editor, so the tool can be on for them while `HTML` is off. */
  HTML_LEX: 'HTML_LEX',
  TabbedBrowser: 'TabbedBrowser',
  AddUserClouds: 'AddUserClouds',
  Experimenter: 'Experimenter',
  OpenExternalUrl: 'OpenExternalUrl',
  TTS: 'TTS',
  ExportAnnotations: 'Export Annotations',
  Pages: 'Pages',
  CloudStatistics: 'Cloud Statistics',
  Media: 'Media',
  Content: 'Content',
} as const;
export type AppModuleName = (typeof AppModuleNames)[keyof typeof AppModuleNames];

/** Module names of the older login record. */
export const AppModulePermission = [
  'Drawing',
  'OpenExternalUrl',
  'WebReader',
  'Export Annotations',
  'Cloud Statistics',
  'Experimenter',
  'TabbedBrowser',
  'Content',
  'AddUserClouds',
  'WebApp',
  'Media',
  'TTS',
  'HTML',
  'Immersive',
] as const;
export type AppModulePermission = (typeof AppModulePermission)[number];
export type PermissionModule = AppModulePermission;

/** The rich-text tool is offered when either editor's module is granted. */
export function hasRichTextModule(permissions: readonly string[] | null | undefined): boolean {
  return !!permissions && (permissions.includes(AppModuleNames.HTML) || permissions.includes(AppModuleNames.HTML_LEX));
}
